/*
 * Turns text into UTF-8, runs it through AES in CTR mode and writes the result as Base64;
 * decryption takes the same steps backwards. The four public text operations differ only in the
 * direction and in the key and IV pair they fetch from KeyStore. Encrypt and Decrypt test the
 * store's validity themselves, before any cipher is set up.
 */
#include "Encryptor.h"

#include <string>

#include <cryptopp/aes.h>
#include <cryptopp/base64.h>
#include <cryptopp/filters.h>
#include <cryptopp/modes.h>
#include <cryptopp/misc.h>

#include "KeyStore.h"

namespace
{
// Wipes the bytes it held when it goes out of scope.
class WipedBytes : public std::string
{
public:
    WipedBytes() = default;
    explicit WipedBytes(std::string bytes) : std::string(std::move(bytes)) {}
    // Runs on every way out of a scope, early returns and exceptions included, so plain text needs
    // no explicit clean-up in Encrypt or Decrypt.
    ~WipedBytes()
    {
        if (!empty())
            CryptoPP::SecureWipeBuffer(reinterpret_cast<CryptoPP::byte*>(&(*this)[0]), size());
    }
};

// CTR mode: encryption and decryption are the same operation. A fresh cipher per call keeps
// every call reentrant.
void Transform(WipedBytes& bytes, const KeyStore::Block& key, const KeyStore::Block& iv)
{
    // Starting from the IV on each call is what lets Decrypt undo Encrypt: both XOR the bytes with
    // the same key stream. A cipher kept between calls would continue further along that stream.
    CryptoPP::CTR_Mode<CryptoPP::AES>::Encryption cipher;
    cipher.SetKeyWithIV(key.data(), key.size(), iv.data(), iv.size());
    auto* data = reinterpret_cast<CryptoPP::byte*>(&bytes[0]);
    // Works in place and keeps the length, as CTR needs no padding: 5 bytes stay 5 and become 8
    // Base64 characters.
    cipher.ProcessData(data, data, bytes.size());
}

wxString Encrypt(const wxString& plain, const KeyStore::Block& key, const KeyStore::Block& iv)
{
    if (plain.empty() || !KeyStore::Instance().IsValid())
        return wxString();
    WipedBytes bytes(plain.utf8_string());
    Transform(bytes, key, iv);
    std::string base64;
    // The source pumps everything through at once (true) and owns the attached encoder and sink,
    // so the raw new needs no delete. The encoder's false turns line breaks off, which keeps the
    // result on one line.
    CryptoPP::StringSource(reinterpret_cast<const CryptoPP::byte*>(bytes.data()), bytes.size(), true,
                           new CryptoPP::Base64Encoder(new CryptoPP::StringSink(base64), false));
    return wxString::FromAscii(base64.c_str());
}

wxString Decrypt(const wxString& base64, const KeyStore::Block& key, const KeyStore::Block& iv)
{
    if (base64.empty() || !KeyStore::Instance().IsValid())
        return wxString();
    const std::string utf8 = base64.utf8_string();
    WipedBytes bytes;
    // The decoder skips characters outside the Base64 alphabet.
    CryptoPP::StringSource(reinterpret_cast<const CryptoPP::byte*>(utf8.data()), utf8.size(), true,
                           new CryptoPP::Base64Decoder(new CryptoPP::StringSink(bytes)));
    // Input without any Base64 character is not empty itself but decodes to nothing.
    if (bytes.empty())
        return wxString();
    Transform(bytes, key, iv);
    // Strict: bytes that are not UTF-8 give an empty text.
    return wxString::FromUTF8(bytes.data(), bytes.size());
}
}

wxString Encryptor::EncryptText(const wxString& plain)
{
    const KeyStore& keys = KeyStore::Instance();
    return Encrypt(plain, keys.TextKey(), keys.TextIv());
}

wxString Encryptor::DecryptText(const wxString& base64)
{
    const KeyStore& keys = KeyStore::Instance();
    return Decrypt(base64, keys.TextKey(), keys.TextIv());
}

wxString Encryptor::EncryptLogText(const wxString& message)
{
    const KeyStore& keys = KeyStore::Instance();
    return Encrypt(message, keys.LogKey(), keys.LogIv());
}

wxString Encryptor::DecryptLogText(const wxString& base64)
{
    const KeyStore& keys = KeyStore::Instance();
    return Decrypt(base64, keys.LogKey(), keys.LogIv());
}

wxMemoryBuffer Encryptor::GetEncryptionKey()
{
    wxMemoryBuffer buffer;
    const KeyStore& keys = KeyStore::Instance();
    // Tested here because this method hands out the key bytes without passing through Encrypt or
    // Decrypt.
    if (keys.IsValid())
        buffer.AppendData(keys.TextKey().data(), keys.TextKey().size());
    return buffer;
}
