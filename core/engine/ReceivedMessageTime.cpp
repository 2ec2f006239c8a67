#include "ReceivedMessageTime.h"

wxDateTime ReceivedMessageTime::Resolve(const wxString& timeExtension, const wxString& delayStamp,
                                        const wxDateTime& now)
{
    const wxDateTime fromExtension = ParseMilliseconds(timeExtension);
    if (fromExtension.IsValid())
        return fromExtension;
    const wxDateTime fromStamp = ParseStamp(delayStamp);
    return fromStamp.IsValid() ? fromStamp : now;
}

wxDateTime ReceivedMessageTime::ParseStamp(const wxString& stamp)
{
    if (stamp.empty())
        return wxDateTime();
    wxDateTime parsed;
    if (!parsed.ParseISOCombined(stamp, 'T'))
    {
        // A zone letter or fractional seconds after the seconds defeat the strict form; the
        // leading date and time still say when.
        wxString::const_iterator end;
        if (!parsed.ParseFormat(stamp, "%Y-%m-%dT%H:%M:%S", &end))
            return wxDateTime();
    }
    // Both forms read the fields as local time, while the server writes UTC.
    return parsed.FromTimezone(wxDateTime::UTC);
}

wxDateTime ReceivedMessageTime::ParseMilliseconds(const wxString& text)
{
    const size_t digitsFrom = text.StartsWith("-") ? 1 : 0;
    if (text.length() == digitsFrom)
        return wxDateTime();
    for (size_t i = digitsFrom; i < text.length(); ++i)
    {
        if (text[i] < '0' || text[i] > '9')
            return wxDateTime();
    }
    wxLongLong_t milliseconds = 0;
    if (!text.ToLongLong(&milliseconds))
        return wxDateTime();
    return wxDateTime(wxLongLong(milliseconds));
}
