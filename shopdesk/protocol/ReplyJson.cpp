/*
 * Separates reading that must succeed from reading that may fall back. Object, Array and Element
 * return references into the caller's JSON, which must outlive them; Text and Integer go through
 * IMsgResult::Parse and return values of their own.
 */
#include "protocol/ReplyJson.h"

#include "IMsgResult.h"

const web::json::object& ReplyJson::Object(const web::json::value& value)
{
    return value.as_object();
}

const web::json::array& ReplyJson::Array(const web::json::object& object, const char* key)
{
    const auto found = object.find(key);
    if (found == object.end())
        throw web::json::json_exception("required array missing");
    return found->second.as_array();
}

const web::json::object& ReplyJson::Element(const web::json::value& element)
{
    return element.as_object();
}

wxString ReplyJson::Text(const web::json::object& object, const char* key)
{
    wxString text;
    IMsgResult::Parse(object, key, text);
    return text;
}

int ReplyJson::Integer(const web::json::object& object, const char* key, int fallback)
{
    // Preset because the result of Parse is ignored: the fallback remains when nothing is written.
    int number = fallback;
    IMsgResult::Parse(object, key, number);
    return number;
}

std::vector<wxString> ReplyJson::SplitAtCommas(const wxString& text)
{
    std::vector<wxString> pieces;
    size_t start = 0;
    // "a,,b," gives "a", "" and "b": after the last comma start is 5, the length, and the loop
    // ends.
    while (start < text.length())
    {
        const size_t comma = text.find(',', start);
        if (comma == wxString::npos)
        {
            pieces.push_back(text.substr(start));
            break;
        }
        pieces.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return pieces;
}
