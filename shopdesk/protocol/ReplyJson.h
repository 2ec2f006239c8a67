#pragma once

#include <vector>

#include <cpprest/json.h>
#include <wx/string.h>

// Strict and lenient readers shared by the reply parsers. The strict ones throw
// web::json::json_exception, which the engine turns into its data-format failure: a reply
// whose shape is wrong where a parser relies on it must never be read as an empty answer.
class ReplyJson
{
public:
    // The value as an object; throws for any other kind.
    static const web::json::object& Object(const web::json::value& value);
    // The member as an array; throws when it is absent or of another kind.
    static const web::json::array& Array(const web::json::object& object, const char* key);
    // Each element of the array as an object; throws at the first element of another kind.
    static const web::json::object& Element(const web::json::value& element);
    // A text member; empty when absent or of another kind.
    static wxString Text(const web::json::object& object, const char* key);
    // An int member; `fallback` when absent or of another kind.
    static int Integer(const web::json::object& object, const char* key, int fallback = 0);
    // The pieces between the commas: two adjacent commas give an empty piece, a trailing comma
    // adds none, an empty text gives none.
    static std::vector<wxString> SplitAtCommas(const wxString& text);
};
