/*
 * Finds the build id by walking the program headers, loading each PT_NOTE segment and scanning its
 * notes for a match. Only 64-bit ELF files pass the header check. An unreadable program header
 * ends the search, while an unreadable or oversized note segment is just skipped.
 */
#include "ElfBuildId.h"

#include <cstring>
#include <elf.h>

#include "RegularFileReader.h"

namespace
{
const uint32_t BuildIdNoteType = 3;
const size_t MaxNoteSegment = 64 * 1024;

size_t Aligned4(size_t size)
{
    // Rounds up to a multiple of four: 5 gives 8, and 8 stays 8.
    return (size + 3) & ~size_t(3);
}

std::vector<uint8_t> FindBuildIdNote(const std::vector<uint8_t>& notes)
{
    size_t at = 0;
    while (at + sizeof(Elf64_Nhdr) <= notes.size())
    {
        Elf64_Nhdr header;
        std::memcpy(&header, notes.data() + at, sizeof(header));
        const size_t name = at + sizeof(header);
        const size_t description = name + Aligned4(header.n_namesz);
        // The sizes come from the file, so a note that claims to reach past the segment ends the
        // scan.
        if (description + header.n_descsz > notes.size())
            break;
        // The four bytes compared include the name's terminating zero.
        if (header.n_type == BuildIdNoteType && header.n_namesz == 4 && std::memcmp(&notes[name], "GNU", 4) == 0)
            return std::vector<uint8_t>(notes.begin() + description, notes.begin() + description + header.n_descsz);
        at = description + Aligned4(header.n_descsz);
    }
    return {};
}
}

std::vector<uint8_t> ElfBuildId::Read(const std::string& path)
{
    const RegularFileReader file(path);
    Elf64_Ehdr header;
    if (!file.ReadAt(0, &header, sizeof(header)) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0
        || header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_phentsize != sizeof(Elf64_Phdr))
        return {};
    for (uint16_t i = 0; i < header.e_phnum; ++i)
    {
        Elf64_Phdr segment;
        if (!file.ReadAt(header.e_phoff + i * sizeof(segment), &segment, sizeof(segment)))
            return {};
        if (segment.p_type != PT_NOTE || segment.p_filesz > MaxNoteSegment)
            continue;
        std::vector<uint8_t> notes(segment.p_filesz);
        if (!file.ReadAt(segment.p_offset, notes.data(), notes.size()))
            continue;
        std::vector<uint8_t> id = FindBuildIdNote(notes);
        if (!id.empty())
            return id;
    }
    return {};
}
