/*
 * Derives SQLCipher's raw keys and keeps them in a map shared by the whole process. RawKeyFor
 * looks first for a finished key, then for a derivation that DeriveAhead began, and otherwise
 * derives the key on the calling thread. Both maps are touched only under the lock, while a
 * derivation on the calling thread and the wait for one begun ahead run without it.
 * SqlDatabase::Open reads the salt, asks for the key and calls Forget when the open fails.
 */
#include "SqlKeyCache.h"

#include <fstream>

#include <cryptopp/hex.h>
#include <cryptopp/misc.h>
#include <cryptopp/pwdbased.h>
#include <cryptopp/sha.h>

namespace
{
// SQLCipher 3's defaults, which every database of this client was created with.
const unsigned int derivationRounds = 64000;
// These sizes fix the raw key's length: 64 hex digits of key and 32 of salt, with x'' around them,
// make 99 characters.
const size_t keyBytes = 32;
const size_t saltBytes = 16;

std::string Hex(const CryptoPP::byte* bytes, size_t size)
{
    std::string hex;
    // The encoder owns the sink and deletes it; the sink only refers to the string, which must
    // outlive the encoder.
    CryptoPP::HexEncoder encoder(new CryptoPP::StringSink(hex), true);
    encoder.Put(bytes, size);
    encoder.MessageEnd();
    return hex;
}
}

SqlKeyCache& SqlKeyCache::Instance()
{
    // Never destroyed: connections may still open while other threads end at exit.
    static SqlKeyCache* const cache = new SqlKeyCache();
    return *cache;
}

std::string SqlKeyCache::ReadSalt(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::string salt(saltBytes, '\0');
    // A missing file and one shorter than 16 bytes both fail here, and the empty answer sends
    // SqlDatabase::Open to the passphrase itself.
    if (!file.read(&salt[0], static_cast<std::streamsize>(saltBytes)))
        return std::string();
    return salt;
}

std::string SqlKeyCache::RawKeyFor(const wxMemoryBuffer& passphrase, const std::string& salt)
{
    const std::string key = CacheKey(passphrase, salt);
    // A shared future, so that several threads can wait for the same derivation; it stays invalid
    // when none was begun.
    std::shared_future<std::string> ahead;
    {
        std::lock_guard<std::mutex> lock(lock_);
        const auto found = rawKeys_.find(key);
        if (found != rawKeys_.end())
            return found->second;
        const auto deriving = derivingAhead_.find(key);
        if (deriving != derivingAhead_.end())
            ahead = deriving->second;
    }
    // Derived, or waited for, outside the lock: other files' connections need not wait for it.
    const std::string rawKey = ahead.valid() ? ahead.get() : Derive(Bytes(passphrase), salt);
    std::lock_guard<std::mutex> lock(lock_);
    // Two threads that both found nothing may each derive the key; the results are equal, so the
    // later store changes nothing.
    rawKeys_[key] = rawKey;
    derivingAhead_.erase(key);
    return rawKey;
}

void SqlKeyCache::DeriveAhead(const wxMemoryBuffer& passphrase, const std::string& path)
{
    const std::string salt = ReadSalt(path);
    if (salt.empty() || passphrase.GetDataLen() == 0)
        return;
    // The salt is read before the lock is taken, so file access does not hold up other threads.
    const std::string key = CacheKey(passphrase, salt);
    std::lock_guard<std::mutex> lock(lock_);
    if (rawKeys_.count(key) || derivingAhead_.count(key))
        return;
    // The thread gets its own copy of the bytes: a wxMemoryBuffer's count of owners is not
    // shared safely between threads.
    derivingAhead_.emplace(key, std::async(std::launch::async, &SqlKeyCache::Derive, Bytes(passphrase), salt).share());
}

void SqlKeyCache::Forget(const wxMemoryBuffer& passphrase, const std::string& salt)
{
    std::lock_guard<std::mutex> lock(lock_);
    rawKeys_.erase(CacheKey(passphrase, salt));
    derivingAhead_.erase(CacheKey(passphrase, salt));
}

std::string SqlKeyCache::CacheKey(const wxMemoryBuffer& passphrase, const std::string& salt)
{
    // The salt comes first with its fixed 16 bytes, so two different pairs cannot run together
    // into the same key.
    return salt + Bytes(passphrase);
}

std::string SqlKeyCache::Bytes(const wxMemoryBuffer& buffer)
{
    return std::string(static_cast<const char*>(buffer.GetData()), buffer.GetDataLen());
}

std::string SqlKeyCache::Derive(const std::string& passphrase, const std::string& salt)
{
    CryptoPP::byte key[keyBytes];
    CryptoPP::PKCS5_PBKDF2_HMAC<CryptoPP::SHA1> pbkdf2;
    // The 0 is a purpose byte that PBKDF2 does not use.
    pbkdf2.DeriveKey(key, keyBytes, 0, reinterpret_cast<const CryptoPP::byte*>(passphrase.data()), passphrase.size(),
                     reinterpret_cast<const CryptoPP::byte*>(salt.data()), salt.size(), derivationRounds);
    const std::string rawKey =
        "x'" + Hex(key, keyBytes) + Hex(reinterpret_cast<const CryptoPP::byte*>(salt.data()), salt.size()) + "'";
    // Wipes the binary key on the stack; the hex form lives on in the returned string.
    CryptoPP::SecureWipeBuffer(key, keyBytes);
    return rawKey;
}
