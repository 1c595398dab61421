// SPDX-License-Identifier: Apache-2.0
#include "host/keys/hoKeyFile.h"

#include <cerrno>
#include <cstring>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <openssl/bn.h>

#include "cliTestSupport.h"

namespace
{

class FixedPassphrase : public hoIPassphraseSource
{
public:
    explicit FixedPassphrase(const char* pText) : _pText(pText) {}

    int getPassphrase(char* pBuffer, int size) override
    {
        ++questions;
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

TEST_F(KeyFile, MayBeBinaryOrACertificate)
{
    makeKeys(_folder, 1024);
    const std::string wanted = text(load("public.pem")->publicKey());
    runOpenSSL(_folder, {"pkey", "-in", "private.pem", "-outform", "DER", "-out", "private.der"});
    runOpenSSL(_folder, {"rsa", "-in", "private.pem", "-traditional", "-outform", "DER", "-out", "pkcs1.der"});
    runOpenSSL(_folder, {"pkey", "-in", "private.pem", "-pubout", "-outform", "DER", "-out", "public.der"});
    runOpenSSL(_folder, {"rsa", "-in", "private.pem", "-RSAPublicKey_out", "-outform", "DER", "-out", "pkcs1pub.der"});
    runOpenSSL(_folder, {"req", "-x509", "-key", "private.pem", "-subj", "/CN=test", "-out", "certificate.pem"});
    runOpenSSL(_folder, {"x509", "-in", "certificate.pem", "-outform", "DER", "-out", "certificate.der"});
    runOpenSSL(_folder, {"x509", "-in", "certificate.pem", "-trustout", "-out", "trusted.pem"});
    runOpenSSL(_folder, {"pkcs8", "-topk8", "-in", "private.pem", "-outform", "DER", "-passout", "pass:open sesame",
                         "-out", "locked.der"});
    for (const char* pName : {"private.der", "pkcs1.der", "public.der", "pkcs1pub.der", "certificate.pem",
                              "certificate.der", "trusted.pem", "locked.der"})
    {
        FixedPassphrase passphrase("open sesame");
        const std::unique_ptr<const hoKey> pKey = load(pName, &passphrase);
        ASSERT_NE(pKey, nullptr) << pName << ": " << static_cast<int>(_facts._problem);
        EXPECT_EQ(text(pKey->publicKey()), wanted) << pName;
        const std::string name = pName;
        const bool isPrivate = name == "private.der" || name == "pkcs1.der" || name == "locked.der";
        EXPECT_EQ(pKey->hasPrivateKey(), isPrivate) << pName;
        EXPECT_EQ(_facts._isPrivate, isPrivate) << pName;
        EXPECT_EQ(passphrase.questions, name == "locked.der" ? 1 : 0) << pName;
    }
    FixedPassphrase wrong("open barley");
    EXPECT_EQ(problemOf("locked.der", &wrong), hoKeyFileProblem::WrongPassphrase);
}

TEST_F(KeyFile, WithSeveralKeysGivesTheOneThatIsNeeded)
{
    makeKeys(_folder, 512);
    runOpenSSL(_folder, {"genrsa", "-out", "other.pem", "1024"});
    runOpenSSL(_folder, {"rsa", "-in", "other.pem", "-aes256", "-passout", "pass:x", "-out", "locked.pem"});
    runOpenSSL(_folder, {"ecparam", "-name", "prime256v1", "-genkey", "-out", "ec.pem"});
    _folder.write("all.pem", _folder.read("ec.pem") + "words\n" + _folder.read("public.pem") +
                                 _folder.read("locked.pem") + _folder.read("private.pem"));
    const gtString path((_folder / "all.pem").c_str());
    FixedPassphrase passphrase("x");
    std::unique_ptr<const hoKey> pKey = hoLoadKeyFile(path, &passphrase, _facts);
    ASSERT_NE(pKey, nullptr);
    EXPECT_TRUE(pKey->hasPrivateKey());
    EXPECT_EQ(pKey->bits(), 1024);
    EXPECT_EQ(passphrase.questions, 1);
    pKey = hoLoadKeyFile(path, &passphrase, _facts, hoKeyNeed::Public);
    ASSERT_NE(pKey, nullptr);
    EXPECT_FALSE(pKey->hasPrivateKey());
    EXPECT_EQ(pKey->bits(), 512);
    EXPECT_EQ(passphrase.questions, 1) << "a public key needs no passphrase";
    // Without a public one, the private one's half.
    EXPECT_NE(hoLoadKeyFile(gtString((_folder / "private.pem").c_str()), nullptr, _facts, hoKeyNeed::Public), nullptr);
}

TEST_F(KeyFile, ThatCannotBeUsedIsNamed)
{
    makeKeys(_folder, 1024);
    runOpenSSL(_folder, {"req", "-new", "-key", "private.pem", "-subj", "/CN=test", "-out", "request.pem"});
    runOpenSSL(_folder, {"req", "-in", "request.pem", "-outform", "DER", "-out", "request.der"});
    runOpenSSL(_folder, {"req", "-x509", "-key", "private.pem", "-subj", "/CN=test", "-out", "certificate.pem"});
    runOpenSSL(_folder, {"pkcs12", "-export", "-inkey", "private.pem", "-in", "certificate.pem", "-passout", "pass:x",
                         "-out", "key.p12"});
    runOpenSSL(_folder, {"genpkey", "-algorithm", "rsa-pss", "-pkeyopt", "rsa_keygen_bits:1024", "-out", "pss.pem"});
    std::string wide = "\xFF\xFE";
    for (const char character : _folder.read("public.pem"))
    {
        wide += character;
        wide += '\0';
    }
    _folder.write("wide.pem", wide);
    _folder.write("bare wide.pem", wide.substr(2));
    std::string turned = wide;
    for (std::size_t i = 0; i + 1 < wide.size(); i += 2)
    {
        std::swap(turned[i], turned[i + 1]);
    }
    _folder.write("turned.pem", turned);
    _folder.write("bare turned.pem", turned.substr(2));
    _folder.write("id_rsa.pub", "ssh-rsa AAAAB3NzaC1yc2E= me@here\n");
    _folder.write("id_ed25519.pub", "ssh-ed25519 AAAAC3NzaC1lZDI1NTE5 me@here\n");
    _folder.write("id_ecdsa.pub", "ecdsa-sha2-nistp256 AAAAE2VjZHNhLXNoYTItbmlzdHAyNTY me@here\n");
    _folder.write("ssh2.pub", "---- BEGIN SSH2 PUBLIC KEY ----\nAAAA\n---- END SSH2 PUBLIC KEY ----\n");
    _folder.write("key.ppk", "PuTTY-User-Key-File-3: ssh-rsa\n");
    _folder.write("key.asc", "-----BEGIN PGP PUBLIC KEY BLOCK-----\n\nAAAA\n-----END PGP PUBLIC KEY BLOCK-----\n");
    const std::pair<const char*, hoKeyFileProblem> cases[] = {{"request.pem", hoKeyFileProblem::CertificateRequest},
                                                              {"request.der", hoKeyFileProblem::CertificateRequest},
                                                              {"key.p12", hoKeyFileProblem::Pkcs12},
                                                              {"pss.pem", hoKeyFileProblem::RsaPss},
                                                              {"wide.pem", hoKeyFileProblem::Utf16},
                                                              {"bare wide.pem", hoKeyFileProblem::Utf16},
                                                              {"turned.pem", hoKeyFileProblem::Utf16},
                                                              {"bare turned.pem", hoKeyFileProblem::Utf16},
                                                              {"id_rsa.pub", hoKeyFileProblem::SshPublicKey},
                                                              {"id_ed25519.pub", hoKeyFileProblem::SshPublicKey},
                                                              {"id_ecdsa.pub", hoKeyFileProblem::SshPublicKey},
                                                              {"ssh2.pub", hoKeyFileProblem::SshPublicKey},
                                                              {"key.ppk", hoKeyFileProblem::PuttyFormat},
                                                              {"key.asc", hoKeyFileProblem::OpenPgpKey}};
    for (const auto& [pName, problem] : cases)
    {
        EXPECT_EQ(problemOf(pName), problem) << pName;
    }
}

TEST_F(KeyFile, OfAnOldEncryptionIsNotCalledAWrongPassphrase)
{
    makeKeys(_folder, 1024);
    const std::vector<std::string> legacy = {"-provider", "legacy", "-provider",   "default", "-passout",
                                             "pass:x",    "-in",    "private.pem", "-out"};
    const std::pair<const char*, std::vector<std::string>> ways[] = {
        {"des.pem", {"pkcs8", "-topk8", "-v1", "PBE-MD5-DES"}},
        {"rc2.pem", {"pkcs8", "-topk8", "-v1", "PBE-SHA1-RC2-40"}},
        {"traditional.pem", {"rsa", "-traditional", "-des"}}};
    for (const auto& [pName, way] : ways)
    {
        std::vector<std::string> arguments = way;
        arguments.insert(arguments.end(), legacy.begin(), legacy.end());
        arguments.emplace_back(pName);
        runOpenSSL(_folder, arguments);
        FixedPassphrase right("x");
        EXPECT_EQ(problemOf(pName, &right), hoKeyFileProblem::EncryptionNotSupported) << pName;
    }
}

TEST_F(KeyFile, WithNumbersThatKeepNothingSecretIsRefused)
{
    makeKeys(_folder, 1024);
    const std::string modulus = text(load("public.pem")->publicKey());
    std::string even = modulus;
    even.back() = 'e';
    // A product of two primes, and primes: 2 to the power of 512, less 569, and to the power of 256, less 189.
    const std::string prime = std::string(125, 'f') + "dc7";
    const std::string small = std::string(62, 'f') + "43";
    const std::pair<std::string, std::string> cases[] = {{modulus, "1"},     {modulus, "2"},  {modulus, "4"},
                                                         {modulus, "65536"}, {even, "65537"}, {prime, "65537"},
                                                         {small, "65537"},   {modulus, "3"}};
    for (const auto& [n, e] : cases)
    {
        std::ostringstream numbers;
        numbers << "asn1=SEQUENCE:key\n[key]\nn=INTEGER:0x" << n << "\ne=INTEGER:" << e << "\n";
        _folder.write("numbers.txt", numbers.str());
        runOpenSSL(_folder, {"asn1parse", "-genconf", "numbers.txt", "-noout", "-out", "numbers.der"});
        EXPECT_EQ(problemOf("numbers.der"), e == "3" ? hoKeyFileProblem::None : hoKeyFileProblem::Unsafe)
            << n << " " << e;
    }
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
        EXPECT_EQ(none.questions, 1) << "who has none is not asked again";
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
    _folder.write("inline.pem", "My key is -----BEGIN PUBLIC KEY----- and so on.\n");
    _folder.write("words.pem", "-----BEGIN PUBLIC KEY----- is how a key begins.\n");
    _folder.write("message.pem", "-----BEGIN CMS-----\nAAAA\n-----END CMS-----\n");
    _folder.write("sequence.der", std::string("\x30\x03\x02\x01\x05", 5));
    for (const char* pName :
         {"empty.pem", "text.pem", "nul.pem", "begin.pem", "inline.pem", "words.pem", "message.pem", "sequence.der"})
    {
        EXPECT_EQ(problemOf(pName), hoKeyFileProblem::NoKey) << pName;
    }
    _folder.write("ssh.pem", "-----BEGIN OPENSSH PRIVATE KEY-----\nAAAA\n-----END OPENSSH PRIVATE KEY-----\n");
    EXPECT_EQ(problemOf("ssh.pem"), hoKeyFileProblem::OpenSshFormat);
    for (const char* pKind :
         {"PRIVATE KEY", "PUBLIC KEY", "RSA PRIVATE KEY", "RSA PUBLIC KEY", "ENCRYPTED PRIVATE KEY", "CERTIFICATE"})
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
    _folder.write("largest.pem", std::string(static_cast<std::size_t>(hoLargestKeyFile), 'x'));
    EXPECT_EQ(problemOf("largest.pem"), hoKeyFileProblem::NoKey);
}

TEST_F(KeyFile, ThatCannotBeReadIsRefused)
{
    makeKeys(_folder, 512);
    ASSERT_NE(load("private.pem"), nullptr);
    EXPECT_EQ(problemOf("missing.pem"), hoKeyFileProblem::CannotBeRead);
    EXPECT_EQ(_facts._systemError, ENOENT);
    EXPECT_EQ(_facts._bits, 0) << "these are facts of the file before";
    EXPECT_FALSE(_facts._isPrivate);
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

namespace
{

using Number = std::unique_ptr<BIGNUM, decltype(&BN_free)>;

Number makeNumber(unsigned long word = 0)
{
    Number number(BN_new(), &BN_free);
    BN_set_word(number.get(), word);
    return number;
}

struct Factors
{
    Number _p = makeNumber();
    Number _q = makeNumber();
};

// The numbers of a private key, in the order of its file.
std::vector<Number> numbersOf(const Factors& factors)
{
    const std::unique_ptr<BN_CTX, decltype(&BN_CTX_free)> pContext(BN_CTX_new(), &BN_CTX_free);
    const BIGNUM* const pP = factors._p.get();
    const BIGNUM* const pQ = factors._q.get();
    std::vector<Number> numbers;
    for (int i = 0; i < 8; ++i)
    {
        numbers.push_back(makeNumber(65537));
    }
    const Number p1 = makeNumber();
    const Number q1 = makeNumber();
    const Number phi = makeNumber();
    BN_sub(p1.get(), pP, BN_value_one());
    BN_sub(q1.get(), pQ, BN_value_one());
    BN_mul(phi.get(), p1.get(), q1.get(), pContext.get());
    BN_mul(numbers[0].get(), pP, pQ, pContext.get());
    BN_mod_inverse(numbers[2].get(), numbers[1].get(), phi.get(), pContext.get());
    BN_copy(numbers[3].get(), pP);
    BN_copy(numbers[4].get(), pQ);
    BN_mod(numbers[5].get(), numbers[2].get(), p1.get(), pContext.get());
    BN_mod(numbers[6].get(), numbers[2].get(), q1.get(), pContext.get());
    BN_mod_inverse(numbers[7].get(), pQ, pP, pContext.get());
    return numbers;
}

// PKCS#1 in DER.
std::string privateKeyOf(const std::vector<Number>& numbers)
{
    std::string inside("\x02\x01\x00", 3);
    const auto appendLength = [](std::string& text, std::size_t length)
    {
        text += length < 128 ? "" : length < 256 ? "\x81" : "\x82";
        text += length < 256 ? std::string() : std::string(1, static_cast<char>(length >> 8));
        text += static_cast<char>(length & 0xff);
    };
    for (const Number& number : numbers)
    {
        std::string bytes(static_cast<std::size_t>(BN_num_bytes(number.get())) + 1, '\0');
        BN_bn2bin(number.get(), reinterpret_cast<unsigned char*>(bytes.data()) + 1);
        bytes.erase(0, bytes.size() > 1 && static_cast<signed char>(bytes[1]) >= 0 ? 1 : 0);
        inside += '\x02';
        appendLength(inside, bytes.size());
        inside += bytes;
    }
    std::string key(1, '\x30');
    appendLength(key, inside.size());
    return key + inside;
}

Factors makeFactors(int bits)
{
    Factors factors;
    BN_generate_prime_ex(factors._p.get(), bits, 0, nullptr, nullptr, nullptr);
    BN_generate_prime_ex(factors._q.get(), bits, 0, nullptr, nullptr, nullptr);
    return factors;
}

}  // namespace

TEST_F(KeyFile, WithANumberThatDoesNotFitIsRefused)
{
    const std::vector<Number> numbers = numbersOf(makeFactors(512));
    _folder.write("key.der", privateKeyOf(numbers));
    EXPECT_EQ(problemOf("key.der"), hoKeyFileProblem::None);
    for (std::size_t i = 0; i < numbers.size(); ++i)
    {
        for (const BN_ULONG change : {2UL, 65536UL})
        {
            BN_add_word(numbers[i].get(), change);
            _folder.write("key.der", privateKeyOf(numbers));
            const hoKeyFileProblem problem = problemOf("key.der");
            EXPECT_TRUE(problem == hoKeyFileProblem::Damaged || (i == 0 && problem == hoKeyFileProblem::Unsafe))
                << i << ": " << static_cast<int>(problem);
            BN_sub_word(numbers[i].get(), change);
        }
    }
}

TEST_F(KeyFile, WithAFactorThatIsNoPrimeIsRefused)
{
    const std::unique_ptr<BN_CTX, decltype(&BN_CTX_free)> pContext(BN_CTX_new(), &BN_CTX_free);
    Factors factors = makeFactors(512);
    // A factor whose highest bits are 10 may leave the modulus a bit too short, which is another problem.
    do
    {
        const Factors halves = makeFactors(256);
        BN_mul(factors._q.get(), halves._p.get(), halves._q.get(), pContext.get());
    } while (BN_is_bit_set(factors._q.get(), 510) == 0);
    _folder.write("key.der", privateKeyOf(numbersOf(factors)));
    EXPECT_EQ(problemOf("key.der"), hoKeyFileProblem::Damaged);
}

TEST_F(KeyFile, OfManyBitsIsCheckedButForPrimes)
{
    const std::unique_ptr<BN_CTX, decltype(&BN_CTX_free)> pContext(BN_CTX_new(), &BN_CTX_free);
    const int bits = 4128;
    Factors factors;
    std::vector<Number> numbers;
    do
    {
        for (BIGNUM* pFactor : {factors._p.get(), factors._q.get()})
        {
            const Factors halves = makeFactors(bits / 4);
            BN_mul(pFactor, halves._p.get(), halves._q.get(), pContext.get());
        }
        numbers = numbersOf(factors);
    } while (BN_num_bits(numbers[0].get()) != bits);
    _folder.write("key.der", privateKeyOf(numbers));
    EXPECT_EQ(problemOf("key.der"), hoKeyFileProblem::None) << "the tests for primes take minutes";
    EXPECT_EQ(_facts._bits, bits);
    for (const std::size_t number : {2U, 5U, 7U})
    {
        BN_add_word(numbers[number].get(), 2);
        _folder.write("key.der", privateKeyOf(numbers));
        EXPECT_EQ(problemOf("key.der"), hoKeyFileProblem::Damaged) << number;
        BN_sub_word(numbers[number].get(), 2);
    }
    const std::unique_ptr<char, void (*)(char*)> pModulus(BN_bn2hex(numbers[0].get()),
                                                          [](char* pText) { OPENSSL_free(pText); });
    for (const int exponent : {1, 2, 3})
    {
        std::ostringstream description;
        description << "asn1=SEQUENCE:key\n[key]\nn=INTEGER:0x" << pModulus.get() << "\ne=INTEGER:" << exponent << "\n";
        _folder.write("numbers.txt", description.str());
        runOpenSSL(_folder, {"asn1parse", "-genconf", "numbers.txt", "-noout", "-out", "numbers.der"});
        EXPECT_EQ(problemOf("numbers.der"), exponent < 3 ? hoKeyFileProblem::Unsafe : hoKeyFileProblem::None)
            << exponent;
    }
}

TEST_F(KeyFile, MayHaveThreePrimes)
{
    runOpenSSL(_folder, {"genrsa", "-primes", "3", "-out", "three.pem", "1024"});
    EXPECT_EQ(problemOf("three.pem"), hoKeyFileProblem::None);
}

// At whichever of its questions it is told to end.
TEST_F(KeyFile, StopsBeingLoadedWhenItIsTold)
{
    makeKeys(_folder, 1024);
    const gtString path((_folder / "private.pem").c_str());
    int limit = 0;
    std::unique_ptr<const hoKey> pKey;
    while (pKey == nullptr)
    {
        int questions = 0;
        const hoGoesOn goesOn = [&questions, limit] { return ++questions <= limit; };
        pKey = hoLoadKeyFile(path, nullptr, _facts, hoKeyNeed::Any, goesOn);
        ASSERT_EQ(_facts._problem, pKey == nullptr ? hoKeyFileProblem::Cancelled : hoKeyFileProblem::None) << limit;
        ++limit;
    }
    EXPECT_GT(limit, 10) << "the tests for primes ask in each of their rounds";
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

TEST_F(KeyFile, TellsWhoElseMayReplaceIt)
{
    makeKeys(_folder, 512);
    const std::string shared = _folder / "shared";
    ASSERT_EQ(mkdir(shared.c_str(), 0700), 0);
    _folder.write("shared/private.pem", _folder.read("private.pem"));
    const auto isOpen = [&](unsigned int rights)
    {
        EXPECT_EQ(chmod(shared.c_str(), rights), 0);
        EXPECT_NE(load("shared/private.pem"), nullptr);
        return _facts._isFolderOpenToOthers;
    };
    EXPECT_FALSE(isOpen(0755));
    EXPECT_TRUE(isOpen(0757));
    EXPECT_FALSE(isOpen(01777)) << "as /tmp is";
    ASSERT_EQ(chown(shared.c_str(), static_cast<uid_t>(-1), getegid()), 0);
    EXPECT_FALSE(isOpen(0775)) << "the group is the process's own";
    if (geteuid() != 0)
    {
        GTEST_SKIP() << "only root gives files away";
    }
    const uid_t somebody = 12345;
    ASSERT_EQ(chown(shared.c_str(), 0, somebody), 0);
    EXPECT_TRUE(isOpen(0775)) << "another group";
    EXPECT_FALSE(isOpen(0755));
    EXPECT_FALSE(isOpen(01775));
    ASSERT_EQ(chown(shared.c_str(), somebody, 0), 0);
    EXPECT_TRUE(isOpen(0755)) << "another owner";
    EXPECT_TRUE(isOpen(01777)) << "whom the sticky bit does not keep away";

    // For everybody else root is as good as they are.
    ASSERT_EQ(chown(shared.c_str(), 0, 0), 0);
    ASSERT_EQ(chown((shared + "/private.pem").c_str(), somebody, 0), 0);
    ASSERT_EQ(chmod(shared.c_str(), 0755), 0);
    ASSERT_EQ(chmod(_folder.path().c_str(), 0755), 0);
    ASSERT_EQ(seteuid(somebody), 0);
    const bool isLoaded = load("shared/private.pem") != nullptr;
    ASSERT_EQ(seteuid(0), 0);
    EXPECT_TRUE(isLoaded);
    EXPECT_FALSE(_facts._isFolderOpenToOthers);
}

TEST(FixedWidthText, HasTheHighestDigitFirst)
{
    const unsigned int digits[] = {1, 0xabcdef01U, 0};
    EXPECT_EQ(hoFixedWidthText(digits, 3), gtString("00000000abcdef0100000001"));
    EXPECT_TRUE(hoFixedWidthText(digits, 0).isEmpty());
}
