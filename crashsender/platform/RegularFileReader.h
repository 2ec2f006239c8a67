#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Reads a file that a client's memory map names, without letting the client hold the server
// up: the path may have been replaced by a FIFO or a device since it was mapped. It is opened
// without blocking and read only when it is a regular file.
class RegularFileReader
{
public:
    explicit RegularFileReader(const std::string& path);
    ~RegularFileReader();
    RegularFileReader(const RegularFileReader&) = delete;
    RegularFileReader& operator=(const RegularFileReader&) = delete;

    bool IsOpen() const { return file_ >= 0; }
    // Exactly `length` bytes at `offset`; false when they cannot all be read.
    bool ReadAt(uint64_t offset, void* bytes, size_t length) const;

private:
    int file_ = -1;
};
