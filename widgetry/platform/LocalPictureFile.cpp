/*
 * Loads a whole picture file into memory after three checks: the extension, then what the name
 * refers to, then what was really opened. The size found on the open descriptor sets how much is
 * read, and the caller's buffer changes only once all of it has arrived.
 */
#include "LocalPictureFile.h"

#include <wx/filename.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Closes the descriptor on every way out.
class PictureFileDescriptor
{
public:
    explicit PictureFileDescriptor(int fd) : fd(fd) {}
    ~PictureFileDescriptor()
    {
        // A failed open leaves a negative number here, which must not be closed.
        if (fd >= 0)
            close(fd);
    }
    // A copy would close the same descriptor a second time.
    PictureFileDescriptor(const PictureFileDescriptor&) = delete;
    PictureFileDescriptor& operator=(const PictureFileDescriptor&) = delete;
    int Get() const { return fd; }

private:
    int fd;
};

bool ReadPictureBytes(int fd, size_t size, wxMemoryBuffer& bytes)
{
    wxMemoryBuffer read(size);
    char* target = static_cast<char*>(read.GetWriteBuf(size));
    size_t done = 0;
    while (done < size)
    {
        // One read may return less than asked, so each goes on where the last stopped.
        const ssize_t got = ::read(fd, target + done, size - done);
        if (got < 0 && errno == EINTR)
            continue;
        // Zero means the file ended before the size fstat gave; a partial picture counts as a
        // failure.
        if (got <= 0)
            return false;
        done += static_cast<size_t>(got);
    }
    read.UngetWriteBuf(done);
    bytes = read;
    return true;
}
}

bool LocalPictureFile::HasPictureExtension(const wxString& path)
{
    const wxString ext = wxFileName(path).GetExt().Lower();
    return ext == "png" || ext == "jpg" || ext == "jpeg" || ext == "gif";
}

bool LocalPictureFile::Read(const wxString& path, uint64_t maxBytes, wxMemoryBuffer& bytes)
{
    if (!HasPictureExtension(path))
        return false;
    const wxScopedCharBuffer name = path.fn_str();
    struct stat named;
    // lstat does not follow a link, so a symbolic link fails the regular-file test.
    if (!name.data() || lstat(name.data(), &named) != 0 || !S_ISREG(named.st_mode))
        return false;
    // O_NONBLOCK: should the name have become a FIFO since lstat, opening it does not wait for
    // a writer; fstat then shows what was opened.
    const PictureFileDescriptor file(open(name.data(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
    struct stat opened;
    // Device and inode must match what lstat saw, or the name was given to another file in
    // between. The size is tested for being positive before the cast, as a negative one would turn
    // into a huge unsigned number.
    if (file.Get() < 0 || fstat(file.Get(), &opened) != 0 || !S_ISREG(opened.st_mode) ||
        opened.st_dev != named.st_dev || opened.st_ino != named.st_ino || opened.st_size <= 0 ||
        static_cast<uint64_t>(opened.st_size) > maxBytes)
        return false;
    return ReadPictureBytes(file.Get(), static_cast<size_t>(opened.st_size), bytes);
}
