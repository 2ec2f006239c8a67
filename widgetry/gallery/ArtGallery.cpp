// The generated art: every theme bitmap by id, the emoji with their names, the animations
// frame by frame and the capture cursors; and the emoji picker with a hovered cell.
#include "ArtContactSheet.h"
#include "EmojiListBox.h"
#include "EmojiProvider.h"
#include "EmojiTable.h"
#include "GalleryRegistry.h"
#include "ThemeBitmapTable.h"
#include "ThemeProvider.h"

#include <limits>

#include <wx/anidecod.h>
#include <wx/image.h>

namespace
{
// Both bounds are inclusive. Entries keep the table's order, and an id that is not in the table
// leaves no gap in the grid.
wxWindow* BuildThemeSheet(wxWindow* parent, int firstId, int lastId)
{
    // Has to come before the first ThemeProvider::Instance() below, as that call builds the
    // provider with paths relative to the working folder.
    ArtContactSheet::LoadArtFromInstallationFolder();
    std::vector<ArtContactSheet::Entry> entries;
    for (const ThemeBitmapEntry& entry : ThemeBitmapTable::Entries())
        if (int(entry.id) >= firstId && int(entry.id) <= lastId)
            entries.push_back(
                {wxString::Format("%d", int(entry.id)), {ThemeProvider::Instance()->GetBitmap(entry.id)}});
    return new ArtContactSheet(parent, entries, wxSize(62, 58));
}

wxWindow* BuildEmojiSheet(wxWindow* parent)
{
    ArtContactSheet::LoadArtFromInstallationFolder();
    std::vector<ArtContactSheet::Entry> entries;
    EmojiProvider* emojis = EmojiProvider::Instance();
    // Each emoji is asked for twice, with the flag true and then false, and the two pictures share
    // the cell: of its 96 pixels 92 are usable, so each gets a slot of 46.
    for (const EmojiTableEntry& entry : EmojiTable::Entries())
        entries.push_back({wxString(entry.code) + " " + emojis->GetEmojiName(entry.code),
                           {emojis->GetEmojiBitmap(entry.code, true), emojis->GetEmojiBitmap(entry.code, false)}});
    return new ArtContactSheet(parent, entries, wxSize(96, 70));
}

wxWindow* BuildMotionSheet(wxWindow* parent)
{
    ArtContactSheet::LoadArtFromInstallationFolder();
    std::vector<ArtContactSheet::Entry> entries;
    const char* const animationNames[] = {"loading", "writing-normal", "writing-highlight", "writing-selected",
                                          "msgsending"};
    // The id is both the index into animationNames and the ThemeAnimation value, so the names must
    // stand in the order of the enum's values. Another animation needs a name above and a higher
    // bound here.
    for (int id = 0; id < 5; ++id)
    {
        wxAnimation animation;
        std::vector<int> delays;
        ArtContactSheet::Entry entry{wxString::Format("%d %s", id, animationNames[id]), {}};
        // When the load fails the entry is still added, with its label and no pictures, so the
        // missing animation shows on the sheet.
        if (ThemeProvider::Instance()->GetAnimation(ThemeAnimation(id), animation, delays))
            for (unsigned frame = 0; frame < animation.GetFrameCount(); ++frame)
                entry.pictures.push_back(wxBitmap(animation.GetFrame(frame)));
        entries.push_back(entry);
    }
    // The working folder has been put back by now, so the cursor files are opened by their full
    // path.
    for (const char* cursor : {"left_up", "right_up", "hor", "ver", "move"})
        entries.push_back({cursor, {wxBitmap(wxImage(ArtContactSheet::InstallationFolder() + "/images/cursors/" + cursor + ".cur", wxBITMAP_TYPE_CUR))}});
    return new ArtContactSheet(parent, entries, wxSize(300, 60));
}

// The picker is placed in screen coordinates at the parent's corner. It is returned instead of the
// parent, so that HoverSmile can send its motion event to the picker itself.
wxWindow* BuildHoveredPicker(wxWindow* parent)
{
    ArtContactSheet::LoadArtFromInstallationFolder();
    auto* picker = new EmojiListBox(parent);
    picker->Move(parent->GetScreenPosition());
    picker->Popup(parent);
    return picker;
}

void HoverSmile(wxWindow* control)
{
    wxMouseEvent motion(wxEVT_MOTION);
    // This is the point (138, 42): 4 steps of 32 to the right and 1 down, plus 10 each way to land
    // inside a step and not on its edge.
    motion.SetPosition(wxPoint(4 * 32 + 10, 1 * 32 + 10));
    // ProcessEvent runs the handlers before it returns, so the hover is in place without a real
    // pointer over the window.
    control->GetEventHandler()->ProcessEvent(motion);
}

// A width of 1240 holds 20 cells of 62, so 150 pictures fill 8 rows, and 8 x 58 is the height of
// 464. A change of the cell size in BuildThemeSheet changes this sum.
const GalleryShotRegistration artThemeFirstHalf(
    {"art", "theme-1-150", wxSize(1240, 464), [](wxWindow* parent) { return BuildThemeSheet(parent, 1, 150); }, {}});
// The second sheet runs to the table's last picture: a sheet that stopped at a fixed id left
// every picture added later out of the gallery.
const GalleryShotRegistration artThemeSecondHalf({"art", "theme-151-on", wxSize(1240, 464), [](wxWindow* parent) {
                                                      return BuildThemeSheet(parent, 151, std::numeric_limits<int>::max());
                                                  }, {}});
// 960 / 96 by 350 / 70 leaves room for 10 x 5 = 50 emoji; a longer table needs a taller shot.
const GalleryShotRegistration artEmoji({"art", "emoji", wxSize(960, 350), BuildEmojiSheet, {}});
// 900 / 300 by 240 / 60 makes 3 x 4 = 12 cells, of which the five animations and five cursors take
// 10.
const GalleryShotRegistration artMotion({"art", "animations-cursors", wxSize(900, 240), BuildMotionSheet, {}});
const GalleryShotRegistration emojiPickerHovered({"emojipicker", "hovered", wxSize(446, 161), BuildHoveredPicker, HoverSmile});
}
