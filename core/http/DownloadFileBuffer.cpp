/*
 * Writes a download to a descriptor synchronously, counting the bytes. _putc goes through _putn,
 * which checks the limit before WriteAll touches the file. A failed write is remembered, so
 * CloseFile reports it later.
 */
#include "DownloadFileBuffer.h"

#include <cerrno>
#include <stdexcept>
#include <unistd.h>

#include "ReplyTooLargeException.h"

DownloadFileBuffer::DownloadFileBuffer(int fd, std::uint64_t limit, std::function<void()> onTooLarge)
    : Base(std::ios_base::out)
    , fd_(fd)
    , limit_(limit)
    , onTooLarge_(std::move(onTooLarge))
{
}

DownloadFileBuffer::~DownloadFileBuffer()
{
    CloseFile();
}

bool DownloadFileBuffer::CloseFile()
{
    // Already closed: the destructor may follow an explicit CloseFile without closing a reused
    // descriptor number.
    if (fd_ < 0)
        return !failed_;
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    return closed && !failed_;
}

pplx::task<DownloadFileBuffer::int_type> DownloadFileBuffer::_putc(uint8_t ch)
{
    return _putn(&ch, 1).then([ch](size_t) { return static_cast<int_type>(ch); });
}

pplx::task<size_t> DownloadFileBuffer::_putn(const uint8_t* ptr, size_t count)
{
    // A piece is refused whole: with limit 100 and 90 written, 10 bytes pass, while 11 fail and
    // none of them is written.
    if (written_ + count > limit_)
    {
        tooLarge_ = true;
        if (onTooLarge_)
            onTooLarge_();
        return pplx::task_from_exception<size_t>(ReplyTooLargeException(static_cast<std::size_t>(limit_)));
    }
    if (!WriteAll(ptr, count))
    {
        failed_ = true;
        return pplx::task_from_exception<size_t>(std::runtime_error("Can't write file."));
    }
    written_ += count;
    return pplx::task_from_result(count);
}

bool DownloadFileBuffer::WriteAll(const uint8_t* bytes, size_t count)
{
    while (count > 0)
    {
        // One write may take only part of the bytes, so the loop goes on with the rest.
        const ssize_t written = fd_ < 0 ? -1 : ::write(fd_, bytes, count);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes += written;
        count -= static_cast<size_t>(written);
    }
    return true;
}
