#include "MultipartBody.h"

namespace
{
const char* const LineEnd = "\r\n";

// Names sit in a quoted header parameter on one line, so a quote or a line break would end
// it early; they are percent-escaped the way browsers escape them.
std::string HeaderParameter(const wxString& text)
{
    std::string escaped;
    for (char c : text.utf8_string())
    {
        if (c == '"')
            escaped += "%22";
        else if (c == '\r')
            escaped += "%0D";
        else if (c == '\n')
            escaped += "%0A";
        else
            escaped += c;
    }
    return escaped;
}

// A line break followed by the boundary would end the part inside the value; the values
// sent are identifiers and never hold line breaks on purpose.
std::string FieldValue(const wxString& text)
{
    std::string escaped;
    for (char c : text.utf8_string())
    {
        if (c == '\r')
            escaped += "%0D";
        else if (c == '\n')
            escaped += "%0A";
        else
            escaped += c;
    }
    return escaped;
}
}

const char* const MultipartBody::Boundary = "---------------------------42105FF467D24960BEF51A3EE340FB5D";

std::string MultipartBody::ContentType()
{
    return std::string("multipart/form-data; boundary=") + Boundary;
}

MultipartBody::MultipartBody()
{
    body_.reserve(DefaultReserve);
}

void MultipartBody::AddField(const wxString& key, const wxString& value)
{
    body_ += std::string("--") + Boundary + LineEnd;
    body_ += "Content-Disposition: form-data; name=\"" + HeaderParameter(key) + "\"" + LineEnd + LineEnd;
    body_ += FieldValue(value) + LineEnd;
}

void MultipartBody::BeginFile(const wxString& fileName, const wxString& contentType)
{
    body_ += std::string("--") + Boundary + LineEnd;
    body_ += "Content-Disposition: form-data; name=\"file\"; filename=\"" + HeaderParameter(fileName) + "\"" + LineEnd;
    body_ += "Content-Type: " + HeaderParameter(contentType) + LineEnd + LineEnd;
}

void MultipartBody::AppendFileBytes(const char* bytes, size_t size)
{
    body_.append(bytes, size);
}

std::string MultipartBody::Finish()
{
    body_ += std::string(LineEnd) + "--" + Boundary + "--" + LineEnd;
    return std::move(body_);
}
