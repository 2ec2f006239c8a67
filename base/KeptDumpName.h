#pragma once

#include <string>

// The name a crash dump keeps in the dump folder when its upload failed: "<stem>_<user>.dmp".
// The crash uploader writes it and the engine reads the user back at the next login. The user's
// JID is percent-encoded outside [A-Za-z0-9@._-], so the name is one path component of plain
// ASCII whatever the JID holds, and reads back as exactly that JID. Names kept before the
// encoding hold no "%" and read back as they are.
class KeptDumpName
{
public:
    // The stem is the file name up to its first ".dmp" (the whole name without one).
    static std::string Of(const std::string& fileName, const std::string& userJid);
    // The JID a kept dump's file name carries: the text after the first "_" of the name without
    // its last ".dmp", decoded; empty when there is none.
    static std::string UserOf(const std::string& fileName);
};
