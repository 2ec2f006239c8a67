/*
 * Opens a path, keeps the descriptor only if it is a regular file, and reads whole ranges from it
 * by offset.
 */
#include "RegularFileReader.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

RegularFileReader::RegularFileReader(const std::string& path)
    : file_(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC))
{
    struct stat info;
    // Asks the descriptor, not the path, so the file checked is the one that is read later.
    if (file_ >= 0 && (::fstat(file_, &info) != 0 || !S_ISREG(info.st_mode)))
    {
        ::close(file_);
        file_ = -1;
    }
}

RegularFileReader::~RegularFileReader()
{
    if (file_ >= 0)
        ::close(file_);
}

bool RegularFileReader::ReadAt(uint64_t offset, void* bytes, size_t length) const
{
    size_t done = 0;
    while (file_ >= 0 && done < length)
    {
        const ssize_t step = ::pread(file_, static_cast<char*>(bytes) + done, length - done,
                                     static_cast<off_t>(offset + done));
        if (step < 0 && errno == EINTR)
            continue;
        // 0 means the end of the file: trying again would loop forever.
        if (step <= 0)
            return false;
        // pread may deliver less than asked; the next round goes on behind it.
        done += static_cast<size_t>(step);
    }
    return done == length;
}
