#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

#include <cpprest/astreambuf.h>

// The body of a download, written to a file as it arrives. The REST client hands each piece
// it read from the socket here and reads on only once the piece is written, so no more than a
// piece is held in memory, whatever the server sends. A piece past the limit is refused: the
// owner is told (it ends the request there) and the client's read fails.
class DownloadFileBuffer : public concurrency::streams::details::streambuf_state_manager<uint8_t>
{
public:
    using Base = concurrency::streams::details::streambuf_state_manager<uint8_t>;
    using traits = Base::traits;
    using int_type = Base::int_type;
    using pos_type = Base::pos_type;
    using off_type = Base::off_type;

    // Takes the descriptor over; `onTooLarge` runs on the client's thread.
    DownloadFileBuffer(int fd, std::uint64_t limit, std::function<void()> onTooLarge);
    ~DownloadFileBuffer() override;

    std::uint64_t Written() const { return written_; }
    bool IsTooLarge() const { return tooLarge_; }
    // Closes the file; false when a write or the close failed.
    bool CloseFile();

    bool can_seek() const override { return false; }
    bool has_size() const override { return false; }
    size_t buffer_size(std::ios_base::openmode) const override { return 0; }
    void set_buffer_size(size_t, std::ios_base::openmode) override {}
    size_t in_avail() const override { return 0; }
    pos_type getpos(std::ios_base::openmode) const override { return static_cast<pos_type>(written_.load()); }
    pos_type seekpos(pos_type, std::ios_base::openmode) override { return static_cast<pos_type>(traits::eof()); }
    pos_type seekoff(off_type, std::ios_base::seekdir, std::ios_base::openmode) override
    {
        return static_cast<pos_type>(traits::eof());
    }
    bool acquire(uint8_t*& ptr, size_t& count) override
    {
        ptr = nullptr;
        count = 0;
        return false;
    }
    void release(uint8_t*, size_t) override {}

protected:
    pplx::task<int_type> _putc(uint8_t ch) override;
    pplx::task<size_t> _putn(const uint8_t* ptr, size_t count) override;
    // Nothing is read back through the buffer: the file is.
    pplx::task<int_type> _bumpc() override { return pplx::task_from_result<int_type>(traits::eof()); }
    int_type _sbumpc() override { return traits::eof(); }
    pplx::task<int_type> _getc() override { return pplx::task_from_result<int_type>(traits::eof()); }
    int_type _sgetc() override { return traits::eof(); }
    pplx::task<int_type> _nextc() override { return pplx::task_from_result<int_type>(traits::eof()); }
    pplx::task<int_type> _ungetc() override { return pplx::task_from_result<int_type>(traits::eof()); }
    pplx::task<size_t> _getn(uint8_t*, size_t) override { return pplx::task_from_result<size_t>(0); }
    size_t _scopy(uint8_t*, size_t) override { return 0; }
    pplx::task<bool> _sync() override { return pplx::task_from_result(true); }
    uint8_t* _alloc(size_t) override { return nullptr; }
    void _commit(size_t) override {}

private:
    bool WriteAll(const uint8_t* bytes, size_t count);

    int fd_;
    std::uint64_t limit_;
    std::function<void()> onTooLarge_;
    std::atomic<std::uint64_t> written_{0};
    std::atomic<bool> tooLarge_{false};
    std::atomic<bool> failed_{false};
};
