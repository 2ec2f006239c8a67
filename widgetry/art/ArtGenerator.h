#pragma once

#include "ArtRow.h"

#include <wx/arrstr.h>

#include <vector>

// Renders every row of the art table into a folder, rewriting only files whose bytes changed.
class ArtGenerator
{
public:
    // Reads the table (UTF-8; '#' starts a comment line); false with `errors` when a line is bad.
    static bool ReadTable(const wxString& tablePath, std::vector<ArtRow>& rows, wxArrayString& errors);
    // Renders all rows below `outputFolder`, each also at twice its pixels; false
    // when any row failed (the others are still written).
    bool Run(const std::vector<ArtRow>& rows, const wxString& outputFolder);

    // Counted in files, so a row counts twice.
    int GetWrittenCount() const { return m_written; }
    int GetUnchangedCount() const { return m_unchanged; }
    const wxArrayString& GetErrors() const { return m_errors; }

private:
    // False when the row could not be drawn or written (the error is recorded).
    bool Store(const ArtRow& row, const wxString& outputFolder);
    bool Encode(const ArtRow& row, std::vector<unsigned char>& bytes, wxString& error) const;

    int m_written = 0;
    int m_unchanged = 0;
    wxArrayString m_errors;
};
