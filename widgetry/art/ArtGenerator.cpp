/*
 * Reads the art table into rows and turns each row into picture files. Run stores every row at its
 * own size and then doubled; Store has Encode choose a renderer by recipe and passes the bytes to
 * ArtFileStore. A failing row adds to m_errors and the rows after it still run. The counts and
 * errors describe the latest Run only.
 */
#include "ArtGenerator.h"

#include "AnimationFrames.h"
#include "ArtFileStore.h"
#include "CursorPicture.h"
#include "DrawnPicture.h"
#include "EmojiPicture.h"
#include "GifWriter.h"

#include <wx/ffile.h>
#include <wx/tokenzr.h>

bool ArtGenerator::ReadTable(const wxString& tablePath, std::vector<ArtRow>& rows, wxArrayString& errors)
{
    wxFFile file(tablePath, "rb");
    wxString content;
    if (!file.IsOpened() || !file.ReadAll(&content, wxConvUTF8))
    {
        errors.push_back("cannot read " + tablePath);
        return false;
    }
    rows.clear();
    int lineNumber = 0;
    // The '\0' switches off wxSplit's escape character, so backslashes in the table stay as they
    // are. Blank lines come through as empty strings, which keeps lineNumber true to the file.
    for (const wxString& rawLine : wxSplit(content, '\n', '\0'))
    {
        ++lineNumber;
        const wxString line = wxString(rawLine).Trim().Trim(false);
        if (line.empty() || line.StartsWith("#"))
            continue;
        ArtRow row;
        wxString error;
        // Reading goes on after a bad line, so one pass reports them all and `rows` still receives
        // the good ones.
        if (ArtRow::Parse(line, row, error))
            rows.push_back(row);
        else
            errors.push_back(wxString::Format("%s:%d: %s", tablePath, lineNumber, error));
    }
    // `errors` is not cleared here, so entries the caller left in it also make this false.
    return errors.empty();
}

bool ArtGenerator::Run(const std::vector<ArtRow>& rows, const wxString& outputFolder)
{
    m_written = 0;
    m_unchanged = 0;
    m_errors.clear();
    for (const ArtRow& row : rows)
    {
        // A row that cannot be drawn is told once, not again for its doubled picture.
        if (Store(row, outputFolder))
            Store(row.Doubled(), outputFolder);
    }
    return m_errors.empty();
}

bool ArtGenerator::Store(const ArtRow& row, const wxString& outputFolder)
{
    std::vector<unsigned char> bytes;
    wxString error;
    if (!Encode(row, bytes, error))
    {
        m_errors.push_back(row.GetFile() + ": " + error);
        return false;
    }
    bool failed = false;
    if (ArtFileStore::StoreIfChanged(outputFolder + "/" + row.GetFile(), bytes, failed))
        ++m_written;
    else if (failed)
        m_errors.push_back(row.GetFile() + ": cannot write");
    else
        ++m_unchanged;
    // An unchanged file counts as success, so Run goes on to the doubled picture.
    return !failed;
}

bool ArtGenerator::Encode(const ArtRow& row, std::vector<unsigned char>& bytes, wxString& error) const
{
    const wxString& recipe = row.GetRecipe();
    // Animations yield several frames instead of one image, so they go to GifWriter and the file's
    // extension is not consulted.
    if (AnimationFrames::IsAnimationRecipe(recipe))
    {
        wxImageArray frames;
        if (!AnimationFrames::Render(row, frames, error))
            return false;
        if (GifWriter::Encode(frames, row.Number("delay", 100), bytes))
            return true;
        error = "GIF encoding failed";
        return false;
    }
    wxImage image;
    // A recipe that matches neither name here falls through to DrawnPicture.
    const bool drawn = recipe == "emoji"    ? EmojiPicture::Render(row, image, error)
                       : recipe == "cursor" ? CursorPicture::Render(row, image, error)
                                            : DrawnPicture::Render(row, image, error);
    if (!drawn)
        return false;
    if (ArtFileStore::Encode(image, row.GetFile(), bytes))
        return true;
    error = "cannot encode for this file type";
    return false;
}
