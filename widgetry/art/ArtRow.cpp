/*
 * Splits one line of the art table into a file name, a size, a recipe and a map of arguments, then
 * reads those arguments back as text, numbers or colours. Parse checks only the form of the line.
 * An argument's value is checked when it is read, and a bad number or colour then gives the
 * caller's fallback.
 */
#include "ArtRow.h"

#include <wx/tokenzr.h>

bool ArtRow::Parse(const wxString& line, ArtRow& row, wxString& error)
{
    wxStringTokenizer words(line, " \t", wxTOKEN_STRTOK);
    if (words.CountTokens() < 3)
    {
        error = "expected: file size recipe [key=value ...]";
        return false;
    }
    row.m_file = words.GetNextToken();
    const wxString size = words.GetNextToken();
    long width = 0;
    long height = 0;
    if (!size.BeforeFirst('x').ToLong(&width) || !size.AfterFirst('x').ToLong(&height) || width < 1 ||
        height < 1)
    {
        error = "bad size " + size;
        return false;
    }
    row.m_size = wxSize(int(width), int(height));
    row.m_recipe = words.GetNextToken();
    row.m_scale = 1;
    row.m_arguments.clear();
    // A repeated key keeps its last value, and only the first '=' splits, so a=b=c stores b=c
    // under a. After a failure the row keeps what was read so far.
    while (words.HasMoreTokens())
    {
        const wxString argument = words.GetNextToken();
        if (!argument.Contains("="))
        {
            error = "argument without '=': " + argument;
            return false;
        }
        row.m_arguments[argument.BeforeFirst('=')] = argument.AfterFirst('=');
    }
    return true;
}

ArtRow ArtRow::Doubled() const
{
    ArtRow doubled(*this);
    const int dot = m_file.Find('.', true);
    doubled.m_file = dot == wxNOT_FOUND ? m_file + "@2x" : m_file.Left(dot) + "@2x" + m_file.Mid(dot);
    doubled.m_scale = 2 * m_scale;
    return doubled;
}

wxString ArtRow::Text(const wxString& key, const wxString& fallback) const
{
    const auto found = m_arguments.find(key);
    return found == m_arguments.end() ? fallback : found->second;
}

int ArtRow::Number(const wxString& key, int fallback) const
{
    long value = 0;
    return Text(key).ToLong(&value) ? int(value) : fallback;
}

wxColour ArtRow::Colour(const wxString& key, const wxColour& fallback) const
{
    const wxString text = Text(key);
    unsigned long value = 0;
    if (!text.StartsWith("#") || (text.length() != 7 && text.length() != 9) ||
        !text.Mid(1).ToULong(&value, 16))
        return fallback;
    // Six digits get an opaque alpha, #112233 becoming 0x112233ff, so the same shifts serve both
    // lengths.
    if (text.length() == 7)
        value = (value << 8) | 0xff;
    return wxColour((value >> 24) & 0xff, (value >> 16) & 0xff, (value >> 8) & 0xff, value & 0xff);
}
