// SPDX-License-Identifier: Apache-2.0
#include "host/keys/hoKeyFile.h"

#include <cerrno>
#include <cstring>
#include <sstream>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "cliTestSupport.h"

namespace
{

class FixedPassphrase : public hoIPassphraseSource
{
public:
    explicit FixedPassphrase(const char* pText) : _pText(pText) {}

    int getPassphrase(char* pBuffer, int size) override
    {
        questions++;
        if (_pText == nullptr)
        {
            return -1;
        }
        const auto length = static_cast<int>(std::strlen(_pText));
        EXPECT_LE(length, size);
        std::memcpy(pBuffer, _pText, static_cast<std::size_t>(length));
        return length;
    }

    int questions = 0;

private:
    const char* _pText;
};

class KeyFile : public ::testing::Test
{
protected:
    std::unique_ptr<const hoKey> load(const std::string& name, hoIPassphraseSource* pSource = nullptr)
    {
        return hoLoadKeyFile(gtString((_folder / name).c_str()), pSource, _facts);
    }

    hoKeyFileProblem problemOf(const std::string& name, hoIPassphraseSource* pSource = nullptr)
    {
        const bool isLoaded = load(name, pSource) != nullptr;
        EXPECT_EQ(isLoaded, _facts._problem == hoKeyFileProblem::None);
        return _facts._problem;
    }

    TemporaryFolder _folder;
    hoKeyFileFacts _facts;
};

std::string text(const crRSAEncryptionKey& key)
{
    return hoFixedWidthText(key.productDigits(), key.amountOfProductDigits()).asCharArray();
}

}  // namespace

TEST_F(KeyFile, OfEveryFormIsLoaded)
{
    makeKeys(_folder, 1024);
    runOpenSSL(_folder, {"rsa", "-in", "private.pem", "-traditional", "-out", "pkcs1.pem"});
    runOpenSSL(_folder, {"rsa", "-in", "private.pem", "-RSAPublicKey_out", "-out", "pkcs1pub.pem"});
    const std::unique_ptr<const hoKey> pPrivate = load("private.pem");
    ASSERT_NE(pPrivate, nullptr);
    EXPECT_EQ(pPrivate->bits(), 1024);
    EXPECT_TRUE(pPrivate->hasPrivateKey());
    EXPECT_TRUE(pPrivate->publicKey().isUsable());
    EXPECT_TRUE(pPrivate->privateKey().isUsable());
    EXPECT_EQ(&pPrivate->ownKey(), &pPrivate->privateKey());
    EXPECT_EQ(pPrivate->publicKey().numberDigits()[0], 65537U);
    EXPECT_EQ(pPrivate->publicKey().amountOfNumberDigits(), 1);
    EXPECT_TRUE(_facts._isPrivate);
    EXPECT_FALSE(_facts._isEncrypted);
    EXPECT_EQ(_facts._bits, 1024);
    for (const char* pName : {"pkcs1.pem", "public.pem", "pkcs1pub.pem"})
    {
        const std::unique_ptr<const hoKey> pKey = load(pName);
        ASSERT_NE(pKey, nullptr) << pName << static_cast<int>(_facts._problem);
        EXPECT_EQ(text(pKey->publicKey()), text(pPrivate->publicKey()));
        EXPECT_EQ(pKey->hasPrivateKey(), pName[5] == '.');
        EXPECT_EQ(_facts._isPrivate, pName[5] == '.');
        EXPECT_TRUE(pKey->ownKey().isUsable());
    }
}

TEST_F(KeyFile, MayHoldOtherThingsAround)
{
    makeKeys(_folder, 512);
    _folder.write("talk.pem", "My key.\n-----BEGIN NOTHING-----\nAAAA\n-----END NOTHING-----\n" +
                                  _folder.read("public.pem") + "Bye.\n");
    EXPECT_NE(load("talk.pem"), nullptr);
    std::string carriageReturns;
    for (const char character : _folder.read("private.pem"))
    {
        carriageReturns += (character == '\n') ? "\r\n" : std::string(1, character);
    }
    _folder.write("dos.pem", carriageReturns);
    EXPECT_NE(load("dos.pem"), nullptr);
}

TEST_F(KeyFile, ThatIsEncryptedTakesItsPassphrase)
{
    makeKeys(_folder, 512);
    runOpenSSL(_folder, {"rsa", "-in", "private.pem", "-aes256", "-passout", "pass:open sesame", "-out", "locked.pem"});
    runOpenSSL(_folder, {"rsa", "-in", "private.pem", "-traditional", "-aes128", "-passout", "pass:open sesame", "-out",
                         "locked1.pem"});
    for (const char* pName : {"locked.pem", "locked1.pem"})
    {
        FixedPassphrase right("open sesame");
        EXPECT_NE(load(pName, &right), nullptr) << pName;
        EXPECT_EQ(right.questions, 1);
        EXPECT_TRUE(_facts._isEncrypted);
        EXPECT_TRUE(_facts._isPrivate);
        FixedPassphrase wrong("open barley");
        EXPECT_EQ(problemOf(pName, &wrong), hoKeyFileProblem::WrongPassphrase) << pName;
        EXPECT_EQ(wrong.questions, 1);
        FixedPassphrase empty("");
        EXPECT_EQ(problemOf(pName, &empty), hoKeyFileProblem::WrongPassphrase) << pName;
        FixedPassphrase none(nullptr);
        EXPECT_EQ(problemOf(pName, &none), hoKeyFileProblem::PassphraseNeeded) << pName;
        EXPECT_EQ(problemOf(pName), hoKeyFileProblem::PassphraseNeeded) << pName;
    }
    FixedPassphrase unasked("x");
    EXPECT_NE(load("private.pem", &unasked), nullptr);
    EXPECT_EQ(unasked.questions, 0);
}

TEST_F(KeyFile, OfAnotherKindIsRefused)
{
    runOpenSSL(_folder, {"ecparam", "-name", "prime256v1", "-genkey", "-noout", "-out", "ec.pem"});
    runOpenSSL(_folder, {"ec", "-in", "ec.pem", "-pubout", "-out", "ecpub.pem"});
    runOpenSSL(_folder, {"ecparam", "-name", "prime256v1", "-genkey", "-out", "ecparam.pem"});
    runOpenSSL(_folder, {"genpkey", "-algorithm", "ed25519", "-out", "ed.pem"});
    for (const char* pName : {"ec.pem", "ecpub.pem", "ecparam.pem", "ed.pem"})
    {
        EXPECT_EQ(problemOf(pName), hoKeyFileProblem::NotRsa) << pName;
    }
}

TEST_F(KeyFile, OfAnotherSizeIsRefused)
{
    runOpenSSL(_folder, {"genrsa", "-out", "odd.pem", "1000"});
    EXPECT_EQ(problemOf("odd.pem"), hoKeyFileProblem::SizeNotSupported);
    EXPECT_EQ(_facts._bits, 1000);
    runOpenSSL(_folder, {"genrsa", "-out", "even.pem", "1056"});
    EXPECT_NE(load("even.pem"), nullptr);
}

TEST_F(KeyFile, ThatIsNoneIsRefused)
{
    _folder.write("empty.pem", "");
    _folder.write("text.pem", "This is no key.\n");
    _folder.write("nul.pem", std::string(1000, '\0'));
    _folder.write("begin.pem", "-----BEGIN ");
    _folder.write("certificate.pem", "-----BEGIN CERTIFICATE-----\nAAAA\n-----END CERTIFICATE-----\n");
    for (const char* pName : {"empty.pem", "text.pem", "nul.pem", "begin.pem", "certificate.pem"})
    {
        EXPECT_EQ(problemOf(pName), hoKeyFileProblem::NoKey) << pName;
    }
    _folder.write("ssh.pem", "-----BEGIN OPENSSH PRIVATE KEY-----\nAAAA\n-----END OPENSSH PRIVATE KEY-----\n");
    EXPECT_EQ(problemOf("ssh.pem"), hoKeyFileProblem::OpenSshFormat);
    for (const char* pKind :
         {"PRIVATE KEY", "PUBLIC KEY", "RSA PRIVATE KEY", "RSA PUBLIC KEY", "ENCRYPTED PRIVATE KEY"})
    {
        const std::string kind = pKind;
        for (const char* pBody : {"", "AAAA\n", "MIIB\n", "!!!!\n"})
        {
            std::ostringstream pem;
            pem << "-----BEGIN " << kind << "-----\n" << pBody << "-----END " << kind << "-----\n";
            _folder.write("damaged.pem", pem.str());
            EXPECT_EQ(problemOf("damaged.pem"), hoKeyFileProblem::Damaged) << kind << pBody;
        }
        _folder.write("damaged.pem", "-----BEGIN " + kind + "-----");
        EXPECT_EQ(problemOf("damaged.pem"), hoKeyFileProblem::Damaged) << kind;
    }
    _folder.write("large.pem", std::string(static_cast<std::size_t>(hoLargestKeyFile) + 1, 'x'));
    EXPECT_EQ(problemOf("large.pem"), hoKeyFileProblem::TooLarge);
}

TEST_F(KeyFile, ThatCannotBeReadIsRefused)
{
    EXPECT_EQ(problemOf("missing.pem"), hoKeyFileProblem::CannotBeRead);
    EXPECT_EQ(_facts._systemError, ENOENT);
    ASSERT_EQ(mkdir((_folder / "folder.pem").c_str(), 0700), 0);
    EXPECT_EQ(problemOf("folder.pem"), hoKeyFileProblem::IsFolder);
    ASSERT_EQ(mkfifo((_folder / "pipe.pem").c_str(), 0600), 0);
    EXPECT_EQ(problemOf("pipe.pem"), hoKeyFileProblem::NotRegular);
    EXPECT_EQ(hoLoadKeyFile(gtString(""), nullptr, _facts), nullptr);
    EXPECT_EQ(_facts._problem, hoKeyFileProblem::CannotBeRead);
    EXPECT_EQ(hoLoadKeyFile(gtString("a\0b", 3), nullptr, _facts), nullptr);
    EXPECT_EQ(_facts._problem, hoKeyFileProblem::CannotBeRead);
}

TEST_F(KeyFile, WithAPrivateHalfThatDoesNotFitIsRefused)
{
    makeKeys(_folder, 512);
    runOpenSSL(_folder, {"rsa", "-in", "private.pem", "-traditional", "-outform", "DER", "-out", "key.der"});
    std::string der = _folder.read("key.der");
    // Version, modulus of 65 bytes, exponent of three: the private exponent's last byte lies well behind byte 100.
    der[130] = static_cast<char>(der[130] ^ 2);
    _folder.write("key.der", der);
    runOpenSSL(_folder, {"base64", "-in", "key.der", "-out", "key.b64"});
    _folder.write("key.pem",
                  "-----BEGIN RSA PRIVATE KEY-----\n" + _folder.read("key.b64") + "-----END RSA PRIVATE KEY-----\n");
    EXPECT_EQ(problemOf("key.pem"), hoKeyFileProblem::Damaged);
}

TEST_F(KeyFile, TellsWhoElseMayReadIt)
{
    makeKeys(_folder, 512);
    ASSERT_EQ(chmod((_folder / "private.pem").c_str(), 0600), 0);
    EXPECT_NE(load("private.pem"), nullptr);
    EXPECT_FALSE(_facts._isOpenToOthers);
    for (const unsigned int mode : {0640U, 0604U, 0620U, 0602U})
    {
        ASSERT_EQ(chmod((_folder / "private.pem").c_str(), mode), 0);
        EXPECT_NE(load("private.pem"), nullptr);
        EXPECT_TRUE(_facts._isOpenToOthers) << mode;
    }
}

TEST(FixedWidthText, HasTheHighestDigitFirst)
{
    const unsigned int digits[] = {1, 0xabcdef01U, 0};
    EXPECT_EQ(hoFixedWidthText(digits, 3), gtString("00000000abcdef0100000001"));
    EXPECT_TRUE(hoFixedWidthText(digits, 0).isEmpty());
}
