/*
 * Gives out the theme's colours, fonts, pictures and animations by key from one shared set of
 * tables. Building the provider fills in colours, fonts and file names; a picture is read when
 * first asked for and then kept. A plain wxBitmap is traced back to its key by the data its copies
 * share, and that is how its doubled version, a greyed or resized copy and a bundle are found. A
 * bitmap that did not come from here passes through these calls without a doubled version.
 */
#include "ThemeProvider.h"

#include "DoubledAnimations.h"
#include "GifAnimationLoader.h"
#include "PixelHeightFont.h"
#include "ThemeBitmapTable.h"

#include <wx/filename.h>
#include <wx/image.h>
#include <wx/math.h>
#include <wx/settings.h>

#include <map>

// The constructor fills the colours, fonts, bitmap entries and animation paths. The other maps
// grow inside const getters, which reach them through a pointer and take no lock, so calls belong
// on one thread.
struct ThemeProviderTables
{
    std::map<int, wxColour> colours;
    std::map<ThemeFont, wxFont> fonts;
    // The art is read when a bitmap is first asked for: the login window needs a few dozen of
    // the three hundred, and reading them all held every start for tens of milliseconds.
    wxString imageFolder;
    // Points into the vector of ThemeBitmapTable::Entries(), which therefore has to stay in place
    // as long as the provider lives.
    std::map<ThemeBitmap, const ThemeBitmapEntry*> bitmapEntries;
    std::map<ThemeBitmap, wxBitmap> bitmaps;
    // Pictures made at twice the pixels ("<name>@2x.png"), for windows on a doubled desktop.
    std::map<ThemeBitmap, wxBitmap> doubledBitmaps;
    // Which key a bitmap given out belongs to, by the data its copies share.
    std::map<const wxObjectRefData*, ThemeBitmap> keysByData;
    // Changed copies of the pictures given out (greyed, resized), by the data of their source
    // and the change, and the doubled picture of each by the copy's own data. Both are kept for
    // good, so no data they name is freed and handed to another bitmap.
    std::map<std::pair<const wxObjectRefData*, wxString>, wxBitmap> derivedBySource;
    // Looked up by GetBitmapForScale, so a greyed or resized copy finds its doubled picture just
    // as an original does.
    std::map<const wxObjectRefData*, wxBitmap> derivedDoubled;
    std::map<ThemeAnimation, wxString> animations;
};

namespace
{
struct ThemeFontRow
{
    ThemeFont font;
    int pixelHeight;
    wxFontWeight weight;
};

// One row per ThemeFont. The order of the rows does not matter, but a font without a row ends in
// the assertion of GetFont.
const ThemeFontRow kThemeFonts[] = {
    {ThemeFont::Text, 12, wxFONTWEIGHT_NORMAL},
    {ThemeFont::FieldText, 12, wxFONTWEIGHT_NORMAL},
    {ThemeFont::MessageText, 14, wxFONTWEIGHT_NORMAL},
    {ThemeFont::SpareText, 12, wxFONTWEIGHT_NORMAL},
    {ThemeFont::SpareTextSecond, 12, wxFONTWEIGHT_NORMAL},
    {ThemeFont::SpareLargeText, 14, wxFONTWEIGHT_NORMAL},
    {ThemeFont::ToolbarText, 13, wxFONTWEIGHT_NORMAL},
    {ThemeFont::ChoiceText, 15, wxFONTWEIGHT_NORMAL},
    {ThemeFont::ListName, 12, wxFONTWEIGHT_BOLD},
    {ThemeFont::ButtonText, 14, wxFONTWEIGHT_BOLD},
    {ThemeFont::ProfileName, 16, wxFONTWEIGHT_BOLD},
    {ThemeFont::SpareHeadline, 18, wxFONTWEIGHT_BOLD},
    {ThemeFont::DialogTitle, 16, wxFONTWEIGHT_BOLD},
    {ThemeFont::DialogSubtitle, 14, wxFONTWEIGHT_BOLD},
    {ThemeFont::DialogBracket, 12, wxFONTWEIGHT_LIGHT},
};

// The position is the ThemeAnimation number: "writing-highlight.gif" stands at 2, the value of
// WritingHighlighted. A name put in the middle would shift the ones after it to the wrong key.
const char* const kThemeAnimationFiles[] = {"loading.gif", "writing-normal.gif", "writing-highlight.gif",
                                            "writing-selected.gif", "msgsending.gif"};

const int kLastBitmapId = 300;
}

// Built on the first call. The constructor uses stock colours and the system font, so the toolkit
// must be running by then.
ThemeProvider* ThemeProvider::Instance()
{
    static ThemeProvider instance;
    return &instance;
}

ThemeProvider::ThemeProvider() : m_tables(new ThemeProviderTables)
{
    AddColours();
    AddFonts();
    AddBitmaps(1, kLastBitmapId);
    AddAnimations();
}

ThemeProvider::~ThemeProvider()
{
    delete m_tables;
}

// Keys are plain numbers here because some have no name in ThemeColour. Names with the same number
// share one entry: changing 26 changes both MerchantHighlight and HistoryHeader, and 62 both
// RowSelected and HistoryBackground.
void ThemeProvider::AddColours()
{
    const wxColour white = *wxWHITE;
    m_tables->colours = {
        {1, white},
        {2, white},
        {3, white},
        {4, wxColour(0, 97, 136)},
        {5, wxColour(209, 240, 253)},
        {6, wxColour(131, 219, 252)},
        {7, wxColour(0, 153, 213)},
        {8, wxColour(0, 97, 136)},
        {9, wxColour(54, 54, 54)},
        {10, wxColour(191, 191, 191)},
        {11, wxColour(215, 215, 215)},
        {12, *wxBLACK},
        {13, white},
        {14, wxColour(51, 51, 51)},
        {15, wxColour(102, 102, 102)},
        {16, wxColour(153, 153, 153)},
        {17, wxColour(0, 153, 213)},
        {18, white},
        {19, wxColour(0, 195, 92)},
        {20, wxColour(177, 224, 199)},
        {21, wxColour(226, 250, 238)},
        {22, wxColour(255, 255, 0)},
        {23, wxColour(0, 153, 213)},
        {24, wxColour(184, 215, 227)},
        {25, wxColour(237, 250, 255)},
        {26, wxColour(255, 255, 0)},
        {27, wxColour(255, 144, 1)},
        {28, wxColour(239, 208, 169)},
        {29, wxColour(255, 245, 232)},
        {30, wxColour(255, 255, 0)},
        {31, wxColour(197, 235, 139)},
        {32, wxColour(102, 153, 0)},
        {33, *wxBLUE},
        {34, wxColour(102, 153, 0)},
        {35, wxColour(233, 255, 199)},
        {36, wxColour(200, 238, 142)},
        {37, wxColour(153, 204, 0)},
        {38, wxColour(204, 255, 153)},
        {39, white},
        {40, wxColour(209, 240, 253)},
        {41, wxColour(209, 240, 253)},
        {42, wxColour(204, 204, 204)},
        {43, wxColour(242, 255, 222)},
        {44, wxColour(255, 255, 0)},
        {45, wxColour(228, 228, 228)},
        {46, wxColour(131, 219, 252)},
        {47, wxColour(0, 153, 213)},
        {48, wxColour(131, 219, 252)},
        {49, wxColour(224, 61, 60)},
        {50, wxColour(212, 43, 42)},
        {51, wxColour(200, 34, 33)},
        {52, wxColour(231, 231, 231)},
        {53, wxColour(215, 215, 215)},
        {54, wxColour(199, 199, 199)},
        {55, wxColour(247, 247, 247)},
        {56, wxColour(224, 61, 60)},
        {57, wxColour(51, 51, 51)},
        {58, *wxRED},
        {59, wxColour(224, 61, 60)},
        {60, wxColour(0, 0, 0)},
        {61, wxColour(255, 238, 238)},
        {62, wxColour(255, 225, 225)},
        {63, wxColour(247, 247, 247)},
        {64, wxColour(170, 170, 170)},
        {65, wxColour(255, 102, 0)},
        {66, wxColour(238, 238, 238)},
        {67, *wxRED},
        {68, wxColour(224, 61, 60)},
        {69, wxColour(103, 195, 96)},
        {70, wxColour(153, 153, 153)},
        {71, wxColour(255, 229, 229)},
        {72, wxColour(204, 204, 204)},
        {73, wxColour(221, 221, 221)},
        {74, wxColour(223, 223, 223)},
        {75, wxColour(245, 212, 217)},
        {76, wxColour(196, 20, 18)},
        {77, wxColour(168, 168, 168)},
        {78, wxColour(204, 204, 204)},
        {79, wxColour(180, 180, 180)},
        {80, wxColour(90, 90, 90)},
        {81, wxColour(102, 102, 102)},
        {82, wxColour(238, 238, 238)},
    };
}

void ThemeProvider::AddFonts()
{
    // The roles share the face of the system's GUI font and differ in height and weight.
    const wxString face = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).GetFaceName();
    std::map<ThemeFont, wxFont> fonts;
    for (const ThemeFontRow& row : kThemeFonts)
        fonts.emplace(row.font, PixelHeightFont::Make(face, row.pixelHeight, row.weight));
    m_tables->fonts = fonts;
}

// Both ends of the range count. No picture is read here; each entry's file and rule are noted for
// GetBitmap and LoadDoubled.
void ThemeProvider::AddBitmaps(int firstId, int lastId)
{
    m_tables->imageFolder = ImageFolder();
    for (const ThemeBitmapEntry& entry : ThemeBitmapTable::Entries())
        if (int(entry.id) >= firstId && int(entry.id) <= lastId)
            m_tables->bitmapEntries.emplace(entry.id, &entry);
}

void ThemeProvider::AddAnimations()
{
    const wxString folder = ImageFolder();
    for (int id = 0; id < int(WXSIZEOF(kThemeAnimationFiles)); ++id)
        m_tables->animations.emplace(ThemeAnimation(id), folder + kThemeAnimationFiles[id]);
}

// Taken when the theme is built, so later changes of the working folder do not move the art.
wxString ThemeProvider::ImageFolder()
{
    return wxFileName::GetCwd() + wxFileName::GetPathSeparator() + "images" + wxFileName::GetPathSeparator();
}

wxString ThemeProvider::DoubledPath(const wxString& singlePath)
{
    const wxFileName single(singlePath);
    return single.GetPathWithSep() + single.GetName() + "@2x." + single.GetExt();
}

// Single and doubled pictures both come through here, so the two get the same rule. A file that
// cannot be read gives an invalid bitmap. The file type is found among the registered image
// handlers, which must be added before the first picture is asked for.
wxBitmap ThemeProvider::LoadBitmap(const wxString& path, ThemeBitmapRule rule)
{
    wxImage image;
    if (!image.LoadFile(path, wxBITMAP_TYPE_ANY))
        return wxBitmap();
    switch (rule)
    {
    case ThemeBitmapRule::Disabled:
        return wxBitmap(image, wxBITMAP_SCREEN_DEPTH).ConvertToDisabled(255);
    case ThemeBitmapRule::Rotated:
        return wxBitmap(image.Rotate180(), wxBITMAP_SCREEN_DEPTH);
    case ThemeBitmapRule::Masked:
        image.SetMask(true);
        // Pixels with an alpha below 128 become fully transparent and the rest fully opaque, so
        // soft edges turn hard.
        image.ConvertAlphaToMask(128);
        return wxBitmap(image, wxBITMAP_SCREEN_DEPTH);
    case ThemeBitmapRule::Plain:
        break;
    }
    return wxBitmap(image, wxBITMAP_SCREEN_DEPTH);
}

// An unknown key asserts in debug builds and otherwise gives wxNullColour, so callers that may
// pass one have to check IsOk().
wxColour ThemeProvider::GetColor(ThemeColour colour) const
{
    const auto found = m_tables->colours.find(int(colour));
    if (found != m_tables->colours.end())
        return found->second;
    wxASSERT_MSG(false, "Should not go here!");
    return wxNullColour;
}

wxFont ThemeProvider::GetFont(ThemeFont font) const
{
    const auto found = m_tables->fonts.find(font);
    if (found != m_tables->fonts.end())
        return found->second;
    wxASSERT_MSG(false, "Should not go here!");
    return wxNullFont;
}

// Reads the picture on the first call and returns copies that share its data afterwards. That
// sharing matters: the data pointer is what leads from a bitmap back to its key.
wxBitmap ThemeProvider::GetBitmap(ThemeBitmap bitmap) const
{
    const auto loaded = m_tables->bitmaps.find(bitmap);
    if (loaded != m_tables->bitmaps.end())
        return loaded->second;
    const auto entry = m_tables->bitmapEntries.find(bitmap);
    if (entry == m_tables->bitmapEntries.end())
    {
        wxASSERT_MSG(false, "Should not go here!");
        return wxNullBitmap;
    }
    const wxBitmap read = LoadBitmap(m_tables->imageFolder + entry->second->file, entry->second->rule);
    // An invalid bitmap has no data of its own to be known by, so it gets no key. It is still
    // stored below, and a file that failed to load is not tried again.
    if (read.IsOk())
        m_tables->keysByData.emplace(read.GetRefData(), bitmap);
    return m_tables->bitmaps.emplace(bitmap, read).first->second;
}

// Below a scale of 2 the single picture is used, so 1.5 still gets it. Doubled pictures are stored
// once they have been read; a failed attempt leaves no entry.
wxBitmap ThemeProvider::GetBitmapForScale(ThemeBitmap bitmap, double scale) const
{
    if (scale < 2)
        return GetBitmap(bitmap);
    const auto loaded = m_tables->doubledBitmaps.find(bitmap);
    if (loaded != m_tables->doubledBitmaps.end())
        return loaded->second;
    const wxBitmap read = LoadDoubled(bitmap);
    // Without a doubled picture the window shows the single one, enlarged by the toolkit.
    return read.IsOk() ? m_tables->doubledBitmaps.emplace(bitmap, read).first->second : GetBitmap(bitmap);
}

// Finds the doubled version of a bitmap given out earlier, looking first among the changed copies
// and then among the theme's own pictures. A bitmap found in neither comes back as it is.
wxBitmap ThemeProvider::GetBitmapForScale(const wxBitmap& single, double scale) const
{
    if (scale < 2 || !single.IsOk())
        return single;
    const auto derived = m_tables->derivedDoubled.find(single.GetRefData());
    if (derived != m_tables->derivedDoubled.end())
        return derived->second;
    const auto key = m_tables->keysByData.find(single.GetRefData());
    return key == m_tables->keysByData.end() ? single : GetBitmapForScale(key->second, scale);
}

wxBitmap ThemeProvider::GetDisabledBitmap(const wxBitmap& single) const
{
    return Derive(single, "disabled", [](const wxBitmap& source, double) { return source.ConvertToDisabled(255); });
}

wxBitmap ThemeProvider::GetResizedBitmap(const wxBitmap& single, const wxSize& size) const
{
    // The size is part of the name under which the copy is kept, so each size has its own entry.
    // For 20x10 the single copy gets 20x10 pixels and the one made from a doubled picture 40x20,
    // which shows at the same size.
    return Derive(single, wxString::Format("%dx%d", size.x, size.y), [size](const wxBitmap& source, double scale) {
        const wxSize pixels(wxRound(size.x * scale), wxRound(size.y * scale));
        return wxBitmap(source.ConvertToImage().Scale(pixels.x, pixels.y, wxIMAGE_QUALITY_HIGH));
    });
}

// Makes a changed copy once per source and change. `how` must tell apart any two changes with
// different results, because a second call with the same name gets the first result without
// running `make`.
wxBitmap ThemeProvider::Derive(const wxBitmap& single, const wxString& how, const DerivedPicture& make) const
{
    if (!single.IsOk())
        return single;
    const auto made = m_tables->derivedBySource.find({single.GetRefData(), how});
    if (made != m_tables->derivedBySource.end())
        return made->second;
    // A bitmap without a theme key is changed afresh on each call and not kept: its data may be
    // freed, and a new bitmap at the same address would then find the wrong copy. This also holds
    // for a copy made here that is changed once more.
    if (m_tables->keysByData.count(single.GetRefData()) == 0)
        return make(single, 1);
    const wxBitmap derived = make(single, 1);
    const wxBitmap doubled = GetBitmapForScale(single, 2);
    // Without a doubled picture GetBitmapForScale returns the single one, which shares its data;
    // there is then nothing to derive a second time.
    if (!doubled.IsSameAs(single))
    {
        wxBitmap derivedDoubled = make(doubled, doubled.GetScaleFactor());
        // Set again on the result, since a change that goes through wxImage loses the factor, and
        // the copy would show at twice its size.
        derivedDoubled.SetScaleFactor(doubled.GetScaleFactor());
        // Filed under the data of the single copy, because that is the bitmap a caller holds when
        // it asks for the doubled one.
        m_tables->derivedDoubled.emplace(derived.GetRefData(), derivedDoubled);
    }
    return m_tables->derivedBySource.emplace(std::make_pair(single.GetRefData(), how), derived).first->second;
}

wxBitmapBundle ThemeProvider::GetBitmapBundle(ThemeBitmap bitmap) const
{
    return GetBitmapBundle(GetBitmap(bitmap));
}

// The bundle holds both pictures when a doubled one exists, and the toolkit picks by scale;
// otherwise it holds the single one alone.
wxBitmapBundle ThemeProvider::GetBitmapBundle(const wxBitmap& single) const
{
    const wxBitmap doubled = GetBitmapForScale(single, 2);
    return doubled.IsSameAs(single) ? wxBitmapBundle(single) : wxBitmapBundle::FromBitmaps(single, doubled);
}

// An invalid bitmap means that there is no doubled picture, which is a normal case and raises no
// assertion.
wxBitmap ThemeProvider::LoadDoubled(ThemeBitmap bitmap) const
{
    const auto entry = m_tables->bitmapEntries.find(bitmap);
    if (entry == m_tables->bitmapEntries.end())
        return wxBitmap();
    const wxString doubled = DoubledPath(m_tables->imageFolder + entry->second->file);
    if (!wxFileName::FileExists(doubled))
        return wxBitmap();
    wxBitmap read = LoadBitmap(doubled, entry->second->rule);
    // With a factor of 2, a picture of 32x32 pixels counts as 16x16 in layout, like its single
    // version.
    if (read.IsOk())
        read.SetScaleFactor(2);
    return read;
}

// False means that the key is unknown or the single file did not load. The files are handed to the
// loader on each call; the provider keeps just their paths.
bool ThemeProvider::GetAnimation(ThemeAnimation which, wxAnimation& animation, std::vector<int>& delays)
{
    const auto found = m_tables->animations.find(which);
    if (found == m_tables->animations.end())
    {
        wxASSERT_MSG(false, "Should not go here!");
        return false;
    }
    if (!GifAnimationLoader::LoadFile(found->second, animation, delays))
        return false;
    const wxString doubledPath = DoubledPath(found->second);
    wxAnimation doubled;
    std::vector<int> doubledDelays;
    // The doubled animation is optional, and failing to load it does not change the result. It is
    // remembered beside the single one, while the caller gets the single one's delays; those of
    // the doubled file are dropped.
    if (wxFileName::FileExists(doubledPath) && GifAnimationLoader::LoadFile(doubledPath, doubled, doubledDelays))
        DoubledAnimations::Remember(animation, doubled);
    return true;
}
