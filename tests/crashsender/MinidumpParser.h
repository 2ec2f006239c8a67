/*
 * Loads a whole dump into memory and decodes its header, stream directory and five of its streams
 * into public fields, all in the constructor; later calls only read them. The directory has to be
 * filled before the parse methods run, since each finds its stream through it, and an absent
 * stream leaves its fields at their defaults. Integers are read at offsets from the start of the
 * file and come out as 0 past its end. Address queries are then answered from the parsed lists.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

// Reads the parts of a minidump the tests check, straight from the published layout.
class MinidumpParser
{
public:
    // The name is narrowed from UTF-16. The signature is the first four bytes of the CodeView
    // record, and buildIdSize counts what follows it: a record of 24 bytes gives 20.
    struct Module
    {
        uint64_t base = 0;
        uint32_t size = 0;
        std::string name;
        uint32_t codeViewSignature = 0;
        size_t buildIdSize = 0;
    };

    struct Thread
    {
        uint32_t id = 0;
        uint64_t stackStart = 0;
        uint32_t stackSize = 0;
        uint64_t rip = 0;
    };

    explicit MinidumpParser(const std::string& path)
    {
        std::ifstream file(path, std::ios::binary);
        bytes_.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        // The header takes 32 bytes. A shorter file, or one that could not be opened, leaves the
        // signature empty and every list empty.
        if (bytes_.size() < 32)
            return;
        signature = std::string(bytes_.begin(), bytes_.begin() + 4);
        // The low half holds the format's version; the high half is specific to the writer and
        // would break a comparison.
        version = U32(4) & 0xFFFF;
        const uint32_t count = U32(8), directory = U32(12);
        // A directory entry is type, size and offset, 4 bytes each; the size is skipped. With the
        // directory at 32, entry 2 starts at 56 and its offset is read at 64.
        for (uint32_t i = 0; i < count; ++i)
            streams.push_back({U32(directory + i * 12), U32(directory + i * 12 + 8)});
        ParseThreads();
        ParseMemory();
        ParseModules();
        ParseException();
        ParseMiscInfo();
    }

    std::vector<uint32_t> StreamTypes() const
    {
        std::vector<uint32_t> types;
        for (const auto& stream : streams)
            types.push_back(stream.first);
        return types;
    }

    // The bytes the memory list holds at `address`, when it holds that many.
    std::optional<std::vector<uint8_t>> ReadMemory(uint64_t address, size_t length) const
    {
        // One range must hold the whole span; two adjoining ranges are not joined. For a range of
        // 0x100 bytes at 0x1000, 8 bytes at 0x10f8 are found, but not at 0x10f9.
        for (const auto& range : memory_)
            if (address >= range.start && address + length <= range.start + range.size)
                return std::vector<uint8_t>(bytes_.begin() + range.rva + (address - range.start),
                                            bytes_.begin() + range.rva + (address - range.start) + length);
        return std::nullopt;
    }

    // The end is exclusive. The pointer leads into the modules list, so it must not outlive this
    // parser.
    const Module* ModuleAt(uint64_t address) const
    {
        for (const Module& module : modules)
            if (address >= module.base && address < module.base + module.size)
                return &module;
        return nullptr;
    }

    std::string signature;
    uint32_t version = 0;
    std::vector<std::pair<uint32_t, uint32_t>> streams;  // type, offset
    std::vector<Thread> threads;
    std::vector<Module> modules;
    uint32_t exceptionThread = 0;
    uint32_t exceptionCode = 0;
    uint32_t exceptionFlags = 0;
    uint64_t exceptionRip = 0;
    uint32_t pid = 0;

private:
    struct Range
    {
        uint64_t start;
        uint64_t size;
        uint32_t rva;
    };

    // Copies instead of casting, because the offset need not be aligned.
    uint32_t U32(size_t at) const
    {
        uint32_t value = 0;
        if (at + 4 <= bytes_.size())
            std::memcpy(&value, &bytes_[at], 4);
        return value;
    }

    uint64_t U64(size_t at) const
    {
        uint64_t value = 0;
        if (at + 8 <= bytes_.size())
            std::memcpy(&value, &bytes_[at], 8);
        return value;
    }

    std::optional<uint32_t> Stream(uint32_t type) const
    {
        for (const auto& stream : streams)
            if (stream.first == type)
                return stream.second;
        return std::nullopt;
    }

    // The instruction pointer of an AMD64 context lies 248 bytes into it.
    uint64_t RipOfContext(uint32_t rva) const { return U64(rva + 248); }

    // The string starts with its length in bytes, then its UTF-16 units. Only the low byte of each
    // unit is kept, which is right for ASCII names: a length of 8 gives four characters.
    std::string Utf16String(uint32_t rva) const
    {
        std::string text;
        for (uint32_t i = 0; i < U32(rva) / 2; ++i)
            text += static_cast<char>(bytes_[rva + 4 + i * 2]);
        return text;
    }

    void ParseThreads()
    {
        const auto at = Stream(3);
        if (!at)
            return;
        for (uint32_t i = 0; i < U32(*at); ++i)
        {
            // Thread records are 48 bytes: the stack's address and size lie at 24 and 32, the
            // offset of the context at 44.
            const size_t entry = *at + 4 + i * 48;
            threads.push_back({U32(entry), U64(entry + 24), U32(entry + 32), RipOfContext(U32(entry + 44))});
        }
    }

    void ParseMemory()
    {
        const auto at = Stream(5);
        if (!at)
            return;
        for (uint32_t i = 0; i < U32(*at); ++i)
        {
            const size_t entry = *at + 4 + i * 16;
            memory_.push_back({U64(entry), U32(entry + 8), U32(entry + 12)});
        }
    }

    void ParseModules()
    {
        const auto at = Stream(4);
        if (!at)
            return;
        for (uint32_t i = 0; i < U32(*at); ++i)
        {
            const size_t entry = *at + 4 + i * 108;
            // The size is tested before 4 is taken off, as the unsigned difference would wrap for
            // a shorter record.
            const uint32_t codeViewSize = U32(entry + 76), codeViewRva = U32(entry + 80);
            modules.push_back({U64(entry), U32(entry + 8), Utf16String(U32(entry + 20)), U32(codeViewRva),
                               codeViewSize >= 4 ? codeViewSize - 4 : 0});
        }
    }

    void ParseException()
    {
        const auto at = Stream(6);
        if (!at)
            return;
        // The exception record starts 8 bytes in, after the thread id and its padding; the offset
        // of the context follows that record, at 164.
        exceptionThread = U32(*at);
        exceptionCode = U32(*at + 8);
        exceptionFlags = U32(*at + 12);
        exceptionRip = RipOfContext(U32(*at + 164));
    }

    void ParseMiscInfo()
    {
        if (const auto at = Stream(15))
            pid = U32(*at + 8);
    }

    // Kept after parsing, because ReadMemory copies its answers from here.
    std::vector<uint8_t> bytes_;
    std::vector<Range> memory_;
};
