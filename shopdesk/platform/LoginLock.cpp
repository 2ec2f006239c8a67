/*
 * Turns an account into a fixed-length file name and holds flock on that file while the descriptor
 * stays open. Acquire checks the folder, opens and locks in that order, and sets fd_, which IsHeld
 * reads, only when all three succeed.
 */
#include "platform/LoginLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cryptopp/filters.h>
#include <cryptopp/hex.h>
#include <cryptopp/sha.h>

#include "AppFolders.h"

namespace
{
const char* const LoginLockPrefix = "264397CC-F57D-441B-9173-4D9E054146EE";

std::string Sha256Hex(const std::string& bytes)
{
    std::string hex;
    CryptoPP::SHA256 hash;
    CryptoPP::StringSource source(bytes, true,
                                  new CryptoPP::HashFilter(hash, new CryptoPP::HexEncoder(new CryptoPP::StringSink(hex), false)));
    return hex;
}
}

LoginLock::LoginLock(std::string folder) : folder_(std::move(folder))
{
}

LoginLock::~LoginLock()
{
    Release();
}

std::string LoginLock::FileNameFor(const wxString& account)
{
    const wxScopedCharBuffer utf8 = account.utf8_str();
    return std::string(LoginLockPrefix) + "-" + Sha256Hex(std::string(utf8.data(), utf8.length()));
}

bool LoginLock::Acquire(const wxString& account)
{
    // Given up first, so one object holds at most one account and a failed Acquire leaves none
    // held.
    Release();
    if (!AppFolders::EnsurePrivate(folder_))
        return false;
    const std::string path = folder_ + "/" + FileNameFor(account);
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0)
    {
        close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

void LoginLock::Release()
{
    if (fd_ < 0)
        return;
    // Closing the descriptor ends the flock; the file stays for the next Acquire to open.
    close(fd_);
    fd_ = -1;
}
