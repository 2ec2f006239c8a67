/*
 * Computes a file's SHA-1 in chunks, so memory use does not grow with the file, and compares it
 * with an expected digest.
 */
#include "Hasher.h"

#include <fstream>
#include <string>

#include <cryptopp/filters.h>
#include <cryptopp/hex.h>
#include <cryptopp/sha.h>
#include <wx/filename.h>

namespace
{
const std::streamsize ChunkSize = 10240;
}

wxString Hasher::CalculateFileSHA1(const wxString& path)
{
    if (!wxFileName::Exists(path))
        return wxString();
    std::ifstream file(path.utf8_string(), std::ios::binary);
    if (!file)
        return wxString();

    CryptoPP::SHA1 sha1;
    char chunk[ChunkSize];
    while (file)
    {
        file.read(chunk, ChunkSize);
        // The last read usually falls short and fails the stream, yet its bytes count: 25000 bytes
        // arrive as 10240, 10240 and 4520.
        if (file.gcount() > 0)
            sha1.Update(reinterpret_cast<const CryptoPP::byte*>(chunk), static_cast<size_t>(file.gcount()));
    }
    // Reaching the end sets eof and fail but not bad, so only a real read error discards the
    // digest.
    if (file.bad())
        return wxString();

    CryptoPP::byte digest[CryptoPP::SHA1::DIGESTSIZE];
    sha1.Final(digest);
    std::string hex;
    CryptoPP::StringSource(digest, sizeof digest, true,
                           new CryptoPP::HexEncoder(new CryptoPP::StringSink(hex), true));
    return wxString::FromAscii(hex.c_str());
}

bool Hasher::CompareFileSHA1(const wxString& path, const wxString& expected)
{
    const wxString actual = CalculateFileSHA1(path);
    // The empty test keeps an unreadable file from matching an empty expected digest. Upper()
    // suits the encoder's upper-case output.
    return !actual.empty() && actual == expected.Upper();
}
