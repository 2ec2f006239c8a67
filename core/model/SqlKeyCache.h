#pragma once

#include <future>
#include <map>
#include <mutex>
#include <string>

#include <wx/buffer.h>

// SQLCipher turns a passphrase into the file's key with 64,000 rounds of PBKDF2 on every
// connection it opens, some 30 ms each, and a login opens a dozen. The derived key of a
// passphrase and a file's salt is kept for the process, so that further connections to the
// file hand SQLCipher the raw key with its salt, which it takes as it is. The file format is
// unchanged: the key is the one SQLCipher itself would derive.
class SqlKeyCache
{
public:
    static SqlKeyCache& Instance();

    // The file's salt: its first 16 bytes; empty when the file holds no page yet.
    static std::string ReadSalt(const std::string& path);
    // SQLCipher's raw key form, x'<key><salt>' in hex, for this passphrase and salt; derived
    // on first use, or taken from a derivation begun ahead.
    std::string RawKeyFor(const wxMemoryBuffer& passphrase, const std::string& salt);
    // Begins deriving the key of an existing file on a thread of its own, so that its opening
    // later finds it ready; nothing when the file holds no page or its key is known.
    void DeriveAhead(const wxMemoryBuffer& passphrase, const std::string& path);
    // Drops a key that did not open its file (a wrong passphrase, or a library deriving
    // differently), so that it is not offered again.
    void Forget(const wxMemoryBuffer& passphrase, const std::string& salt);

private:
    SqlKeyCache() = default;

    static std::string CacheKey(const wxMemoryBuffer& passphrase, const std::string& salt);
    static std::string Bytes(const wxMemoryBuffer& buffer);
    static std::string Derive(const std::string& passphrase, const std::string& salt);

    std::mutex lock_;
    std::map<std::string, std::string> rawKeys_;
    std::map<std::string, std::shared_future<std::string>> derivingAhead_;
};
