/*
 * Reads typed members out of JSON objects so that a malformed one yields false instead of an
 * exception. The converting overloads hand a small converter to one shared template, which looks
 * up the key, converts and catches. The integer overloads also share a range check;
 * ReadJsonInteger calls that check directly and lets its exception through.
 */
#include "ReadJsonField.h"

#include <cstdint>
#include <exception>
#include <limits>

namespace
{
// Finds the member and converts it; any failure of the conversion answers false.
template <typename T, typename Convert>
bool ReadConverted(const web::json::object& object, const utility::string_t& key, T& out, Convert convert)
{
    try
    {
        const auto found = object.find(key);
        if (found == object.end())
            return false;
        const web::json::value member = found->second;
        // Converted into a local first, so that a throw leaves the caller's preset value in place.
        T converted = convert(member);
        out = converted;
        return true;
    }
    catch (const std::exception&)
    {
        return false;
    }
}

// Converting a double outside the integer's range is undefined behaviour, and a peer chooses
// the number: such a value is refused instead.
template <typename Integer>
Integer ToInteger(const web::json::value& value)
{
    const web::json::number& number = value.as_number();
    if (!number.is_integral())
    {
        // The minimum is a power of two and exact as a double, while the 64-bit maximum would be
        // rounded up; hence -low serves as the exclusive upper limit. For int, 2147483647.5 passes
        // and becomes 2147483647, but 2147483648.0 is refused. The negated test also refuses NaN.
        const double low = static_cast<double>(std::numeric_limits<Integer>::min());
        const double held = value.as_double();
        if (!(held >= low && held < -low))
            throw web::json::json_exception("number out of range");
        return static_cast<Integer>(number.to_int64());
    }
    // A whole number past the range would otherwise keep only its low bits: 2^32 + 1 read as 1.
    if (!number.is_int64())
        throw web::json::json_exception("number out of range");
    // The value is known to fit 64 bits here, so the comparison below sees the true number.
    const std::int64_t whole = number.to_int64();
    if (whole < std::numeric_limits<Integer>::min() || whole > std::numeric_limits<Integer>::max())
        throw web::json::json_exception("number out of range");
    return static_cast<Integer>(whole);
}
}

int ReadJsonInteger(const web::json::value& value)
{
    return ToInteger<int>(value);
}

bool ReadJsonField(const web::json::object& object, const utility::string_t& key, web::json::value& out)
{
    const auto found = object.find(key);
    if (found == object.end())
        return false;
    // No conversion takes place, so a JSON null counts as found.
    out = found->second;
    return true;
}

bool ReadJsonField(const web::json::object& object, const utility::string_t& key, wxString& out)
{
    // The explicit length keeps text after an embedded NUL.
    return ReadConverted(object, key, out, [](const web::json::value& v) {
        return wxString::FromUTF8(v.as_string().c_str(), v.as_string().size());
    });
}

bool ReadJsonField(const web::json::object& object, const utility::string_t& key, std::wstring& out)
{
    return ReadConverted(object, key, out, [](const web::json::value& v) {
        const utility::string_t& text = v.as_string();
        return wxString::FromUTF8(text.c_str(), text.size()).ToStdWstring();
    });
}

bool ReadJsonField(const web::json::object& object, const utility::string_t& key, int& out)
{
    return ReadConverted(object, key, out, [](const web::json::value& v) { return ToInteger<int>(v); });
}

bool ReadJsonField(const web::json::object& object, const utility::string_t& key, double& out)
{
    // Whole numbers are accepted too: 5 reads as 5.0.
    return ReadConverted(object, key, out, [](const web::json::value& v) { return v.as_double(); });
}

bool ReadJsonField(const web::json::object& object, const utility::string_t& key, bool& out)
{
    return ReadConverted(object, key, out, [](const web::json::value& v) { return v.as_bool(); });
}

bool ReadJsonField(const web::json::object& object, const utility::string_t& key, wxLongLongNative& out)
{
    return ReadConverted(object, key, out, [](const web::json::value& v) {
        return wxLongLongNative(static_cast<wxLongLong_t>(ToInteger<std::int64_t>(v)));
    });
}
