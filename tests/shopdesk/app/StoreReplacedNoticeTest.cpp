#include <gtest/gtest.h>

#include <wx/tokenzr.h>

#include "app/StoreReplacedNotice.h"

// A kept file's path must stay whole and readable in the notice box, whose label breaks lines
// only at spaces: the path comes in lines that fit, broken after a "/" where one is near.
TEST(StoreReplacedNotice, APathIsBrokenIntoLinesThatFitAfterItsSlashes)
{
    const struct
    {
        const char* path;
        const char* lines;
    } cases[] = {
        {"/home/a/global.db.damaged-1", "/home/a/global.db.damaged-1"},
        {"/home/merchant/.local/share/korvex/Misc/global.db.damaged-20261215-163731",
         "/home/merchant/.local/share/korvex/Misc/\nglobal.db.damaged-20261215-163731"},
        // A name longer than a line is cut where the line ends.
        {"/x/abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz0123456789",
         "/x/\nabcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuv\nwxyz0123456789"},
        {"", ""},
    };
    for (const auto& c : cases)
    {
        const wxString lines = StoreReplacedNotice::PathInLines(wxString::FromUTF8(c.path), 48);
        EXPECT_EQ(lines, wxString::FromUTF8(c.lines)) << c.path;
        wxString whole = lines;
        whole.Replace("\n", "");
        EXPECT_EQ(whole, wxString::FromUTF8(c.path));
        for (const wxString& line : wxStringTokenize(lines, "\n"))
            EXPECT_LE(line.length(), 48u) << line;
    }
}
