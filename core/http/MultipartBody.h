#pragma once

#include <string>

#include <wx/string.h>

// A multipart/form-data body in the one layout the file server reads: form fields, then one
// file part named "file", built whole in memory.
class MultipartBody
{
public:
    // 27 hyphens and 32 hexadecimal digits.
    static const char* const Boundary;
    static constexpr size_t DefaultReserve = 2 * 1024 * 1024;

    // The Content-Type header value of such a body.
    static std::string ContentType();

    MultipartBody();

    void AddField(const wxString& key, const wxString& value);
    // Starts the file part; the file's bytes follow through AppendFileBytes.
    void BeginFile(const wxString& fileName, const wxString& contentType);
    void AppendFileBytes(const char* bytes, size_t size);
    // Closes the body and hands it over.
    std::string Finish();

private:
    std::string body_;
};
