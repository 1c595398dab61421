// SPDX-License-Identifier: Apache-2.0
#include "tests/support/TemporaryFolder.h"

#include "host/keys/hoKeyFile.h"
#include "host/keys/hoNewKeyPair.h"

#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <algorithm>
#include <atomic>

#include <dlfcn.h>
#include <sys/stat.h>

namespace
{

// What libcrypto asks while it makes a key.
std::atomic<int> questions{0};
std::atomic<int> refusals{0};
std::atomic<EVP_PKEY_gen_cb*> pAsked{nullptr};

int countQuestion(EVP_PKEY_CTX* pContext)
{
    ++questions;
    const int answer = (*pAsked)(pContext);
    refusals += answer == 0 ? 1 : 0;
    return answer;
}
}  // namespace

// In front of libcrypto's.
extern "C" void EVP_PKEY_CTX_set_cb(EVP_PKEY_CTX* pContext, EVP_PKEY_gen_cb* pCallback)
{
    static const auto pReal = reinterpret_cast<decltype(&EVP_PKEY_CTX_set_cb)>(dlsym(RTLD_NEXT, "EVP_PKEY_CTX_set_cb"));
    pAsked = pCallback;
    (*pReal)(pContext, &countQuestion);
}

namespace
{

class Source : public hoIPassphraseSource
{
public:
    int getPassphrase(char* pBuffer, int) override
    {
        std::copy_n("sesame", 6, pBuffer);
        return 6;
    }
};

void waitFor(const hoNewKeyPair& pair)
{
    while (!pair.isFinished())
    {
        std::this_thread::yield();
    }
}

unsigned int rights(const std::string& path)
{
    struct stat entry;
    return stat(path.c_str(), &entry) == 0 ? entry.st_mode & 0777U : 0;
}
}  // namespace

TEST(NewKeyPair, CanBeLoaded)
{
    const TemporaryFolder folder;
    hoNewKeyPair pair(1024);
    waitFor(pair);
    ASSERT_TRUE(pair.isMade());
    ASSERT_EQ(pair.writePrivateKey(folder.path("key").c_str(), "", false)._problem, osWritingProblem::None);
    ASSERT_EQ(pair.writePublicKey(folder.path("pub").c_str(), false)._problem, osWritingProblem::None);
    EXPECT_EQ(rights(folder.path("key")), 0600U);
    EXPECT_EQ(rights(folder.path("pub")), 0644U);

    hoKeyFileFacts facts;
    const auto pPrivate = hoLoadKeyFile(folder.path("key").c_str(), nullptr, facts);
    ASSERT_NE(pPrivate, nullptr);
    EXPECT_EQ(facts._bits, 1024);
    EXPECT_TRUE(pPrivate->hasPrivateKey());
    EXPECT_FALSE(facts._isOpenToOthers);
    const auto pPublic = hoLoadKeyFile(folder.path("pub").c_str(), nullptr, facts);
    ASSERT_NE(pPublic, nullptr);
    EXPECT_FALSE(pPublic->hasPrivateKey());
    EXPECT_EQ(pPublic->publicKey().productDigits()[0], pPrivate->publicKey().productDigits()[0]);
}

TEST(NewKeyPair, CanBeEncrypted)
{
    const TemporaryFolder folder;
    hoNewKeyPair pair(512);
    waitFor(pair);
    ASSERT_EQ(pair.writePrivateKey(folder.path("key").c_str(), "sesame", false)._problem, osWritingProblem::None);
    hoKeyFileFacts facts;
    EXPECT_EQ(hoLoadKeyFile(folder.path("key").c_str(), nullptr, facts), nullptr);
    EXPECT_EQ(facts._problem, hoKeyFileProblem::PassphraseNeeded);
    Source source;
    EXPECT_NE(hoLoadKeyFile(folder.path("key").c_str(), &source, facts), nullptr);
}

TEST(NewKeyPair, ReplacesNothingUnasked)
{
    const TemporaryFolder folder;
    folder.write("key", "precious");
    hoNewKeyPair pair(512);
    waitFor(pair);
    EXPECT_EQ(pair.writePrivateKey(folder.path("key").c_str(), "", false)._problem, osWritingProblem::Exists);
    EXPECT_EQ(std::filesystem::file_size(folder.path("key")), 8U);
    const osWritingResult writing = pair.writePrivateKey(folder.path("nowhere/key").c_str(), "", false);
    EXPECT_EQ(writing._problem, osWritingProblem::CannotBeWritten);
    EXPECT_EQ(writing._systemError, ENOENT);
    EXPECT_EQ(pair.writePrivateKey(folder.path("key").c_str(), "", true)._problem, osWritingProblem::None);
    EXPECT_GT(std::filesystem::file_size(folder.path("key")), 100U);
    EXPECT_EQ(rights(folder.path("key")), 0600U);
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
    {
        entries += entry.exists() ? 1 : 0;
    }
    EXPECT_EQ(entries, 1);
}

// As the manual says: by AES with 256 bits, in the form of PKCS#8.
TEST(NewKeyPair, IsEncryptedByTheCipherOfTheManual)
{
    const TemporaryFolder folder;
    hoNewKeyPair pair(512);
    waitFor(pair);
    ASSERT_TRUE(pair.writePrivateKey(folder.path("plain"), "", false).isOk());
    EXPECT_EQ(folder.read("plain").rfind("-----BEGIN PRIVATE KEY-----\n", 0), 0U);
    ASSERT_TRUE(pair.writePrivateKey(folder.path("locked"), "sesame", false).isOk());
    const std::string text = folder.read("locked");
    EXPECT_EQ(text.rfind("-----BEGIN ENCRYPTED PRIVATE KEY-----\n", 0), 0U);
    const std::unique_ptr<BIO, decltype(&BIO_free)> pFile(BIO_new_mem_buf(text.data(), static_cast<int>(text.size())),
                                                          &BIO_free);
    const std::unique_ptr<X509_SIG, decltype(&X509_SIG_free)> pLocked(
        PEM_read_bio_PKCS8(pFile.get(), nullptr, nullptr, nullptr), &X509_SIG_free);
    ASSERT_NE(pLocked, nullptr);
    const X509_ALGOR* pAlgorithm = nullptr;
    X509_SIG_get0(pLocked.get(), &pAlgorithm, nullptr);
    unsigned char* pBytes = nullptr;
    const int length = i2d_X509_ALGOR(pAlgorithm, &pBytes);
    ASSERT_GT(length, 0);
    const std::string algorithm(reinterpret_cast<char*>(pBytes), static_cast<std::size_t>(length));
    OPENSSL_free(pBytes);
    const ASN1_OBJECT* const pCipher = OBJ_nid2obj(NID_aes_256_cbc);
    const std::string cipher(reinterpret_cast<const char*>(OBJ_get0_data(pCipher)), OBJ_length(pCipher));
    EXPECT_NE(algorithm.find(cipher), std::string::npos);
}

TEST(NewKeyPair, HasWholeDigits)
{
    for (const int bits : {512, 544, 2048, 4096})
    {
        EXPECT_TRUE(hoIsNewKeySize(bits)) << bits;
    }
    for (const int bits : {0, 480, 520, 528, 1000, 4095, 4128})
    {
        EXPECT_FALSE(hoIsNewKeySize(bits)) << bits;
    }
}

TEST(NewKeyPair, TellsThatItIsFinished)
{
    std::atomic<int> calls{0};
    std::atomic<bool> wasFinished{false};
    std::atomic<const hoNewKeyPair*> pMade{nullptr};
    {
        const hoNewKeyPair pair(512,
                                [&]
                                {
                                    while (pMade == nullptr)
                                    {
                                        std::this_thread::yield();
                                    }
                                    wasFinished = (*pMade).isFinished();
                                    ++calls;
                                });
        pMade = &pair;
        while (calls == 0)
        {
            std::this_thread::yield();
        }
        EXPECT_TRUE(pair.isMade());
    }
    EXPECT_TRUE(wasFinished);
    EXPECT_EQ(calls, 1);
}

// Libcrypto asks all the while whether it is to go on, and ends by the first no. A machine that looks away for long may
// have made the key before it was cancelled.
TEST(NewKeyPair, StopsSoonAfterCancel)
{
    refusals = 0;
    for (int attempt = 0; attempt < 20 && refusals == 0; ++attempt)
    {
        questions = 0;
        hoNewKeyPair pair(4096);
        while (questions == 0 && !pair.isFinished())
        {
            std::this_thread::yield();
        }
        ASSERT_GT(questions, 0) << "nothing was asked";
        pair.cancel();
        waitFor(pair);
        EXPECT_FALSE(refusals > 0 && pair.isMade());
    }
    EXPECT_GT(refusals, 0);
}

TEST(NewKeyPair, CanBeCancelled)
{
    hoNewKeyPair pair(4096);
    pair.cancel();
    waitFor(pair);
    EXPECT_FALSE(pair.isMade());
}
