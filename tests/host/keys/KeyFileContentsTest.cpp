// SPDX-License-Identifier: Apache-2.0
// What counts as a key file, whatever its name.
#include "host/keys/hoKeyFile.h"
#include "host/keys/hoLibcryptoMemory.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{
const std::string privateKey = "-----BEGIN PRIVATE KEY-----\nAAAA\n-----END PRIVATE KEY-----\n";
const std::string publicKey = "-----BEGIN PUBLIC KEY-----\nAAAA\n-----END PUBLIC KEY-----\n";
const std::string certificate = "-----BEGIN CERTIFICATE-----\nAAAA\n-----END CERTIFICATE-----\n";

class KeyFileContents : public testing::Test
{
protected:
    bool isKey(const std::string& contents) const { return hoIsKeyFile(_folder.write("file", contents)); }
    const TemporaryFolder _folder;
};
}  // namespace

TEST_F(KeyFileContents, TellAKey)
{
    EXPECT_TRUE(isKey(privateKey));
    EXPECT_TRUE(isKey(publicKey));
    EXPECT_TRUE(isKey("\r\n \n" + publicKey));
    EXPECT_TRUE(isKey(certificate + privateKey));
    EXPECT_TRUE(isKey("-----BEGIN RSA PRIVATE KEY-----\n"));
    EXPECT_TRUE(isKey("-----BEGIN OPENSSH PRIVATE KEY-----\n"));
}

TEST_F(KeyFileContents, TellADocument)
{
    EXPECT_FALSE(isKey(""));
    EXPECT_FALSE(isKey("text"));
    EXPECT_FALSE(isKey(certificate));
    EXPECT_FALSE(isKey("How a key looks:\n" + privateKey)) << "a text about keys is a document";
    EXPECT_FALSE(isKey(privateKey + std::string(static_cast<std::size_t>(hoLargestKeyFile), ' ')));
    EXPECT_FALSE(hoIsKeyFile(_folder.path("missing.pem")));
    EXPECT_FALSE(hoIsKeyFile(_folder.path()));
    ASSERT_EQ(mkfifo(_folder.path("pipe.pem").c_str(), 0600), 0);
    EXPECT_FALSE(hoIsKeyFile(_folder.path("pipe.pem")));
}

TEST(LibcryptoMemory, IsOverwrittenInThisProgram)
{
    EXPECT_TRUE(hoIsLibcryptoMemoryWiped());
}
