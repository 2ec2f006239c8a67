#pragma once

#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <map>

// One row of the art table: the file below images/, its pixel size, the recipe that draws it
// and the recipe's key=value arguments.
class ArtRow
{
public:
    // Parses one non-comment line; false (with `error` set) when the line is malformed.
    static bool Parse(const wxString& line, ArtRow& row, wxString& error);

    const wxString& GetFile() const { return m_file; }
    // The size in the window's units; the picture has GetScale() pixels per unit.
    const wxSize& GetSize() const { return m_size; }
    int GetScale() const { return m_scale; }
    wxSize GetPixelSize() const { return m_size * m_scale; }
    const wxString& GetRecipe() const { return m_recipe; }

    // The same row drawn at twice the pixels into "<name>@2x.<ext>", for desktops that double
    // every length: the recipes draw it anew rather than enlarging the single picture.
    ArtRow Doubled() const;

    wxString Text(const wxString& key, const wxString& fallback = wxString()) const;
    int Number(const wxString& key, int fallback) const;
    // "#rrggbb" or "#rrggbbaa"; the fallback when absent or malformed.
    wxColour Colour(const wxString& key, const wxColour& fallback = wxNullColour) const;

private:
    wxString m_file;
    wxSize m_size;
    wxString m_recipe;
    int m_scale = 1;
    std::map<wxString, wxString> m_arguments;
};
