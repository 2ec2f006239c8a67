/*
 * Checks the colours, fonts, bitmaps and animations that the theme singleton hands out by id. The
 * fixture swaps in an assert handler that collects assertions in themeAssertions, so a request for
 * an unknown id can be counted instead of interrupting the run. The working folder at the moment
 * the singleton is built decides where the art comes from, which is why most cases start with
 * InstalledTheme, and one leaves it out to see a theme without art. Pictures are compared pixel by
 * pixel with the files they come from.
 */
#include "TestFolders.h"
#include "ThemeBitmapTable.h"
#include "ThemeProvider.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/settings.h>

#include <vector>

namespace
{
// Lives outside the fixture because wxWidgets takes the assert handler as a plain function
// pointer, which cannot carry a reference to the running test.
std::vector<wxString> themeAssertions;

// Joins condition and message into one string, for example "false: Should not go here!". It
// returns normally, so the code that asserted goes on and its return value can be checked too.
void RecordThemeAssertion(const wxString&, int, const wxString&, const wxString& condition, const wxString& message)
{
    themeAssertions.push_back(condition + ": " + message);
}
}

// Each case runs in a process of its own, so the singleton is built by the case that asks first.
class ThemeProviderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        themeAssertions.clear();
        previousHandler = wxSetAssertHandler(RecordThemeAssertion);
    }
    void TearDown() override { wxSetAssertHandler(previousHandler); }

    // The folder must be set before Instance() is first called, since the theme keeps the folder
    // it was built in.
    static ThemeProvider* InstalledTheme()
    {
        wxSetWorkingDirectory(wxString::FromUTF8(TestFolders::ProgramFolder().c_str()));
        return ThemeProvider::Instance();
    }

    static wxImage Pixels(const wxBitmap& bitmap) { return bitmap.ConvertToImage(); }

    // Size and presence of alpha are compared first, because the buffer comparisons below take
    // their length from the first image alone. A 16 x 16 picture compares 768 colour bytes and,
    // with alpha, 256 more. Masks are not looked at.
    static bool SamePixels(const wxImage& a, const wxImage& b)
    {
        if (a.GetSize() != b.GetSize() || a.HasAlpha() != b.HasAlpha())
            return false;
        const size_t pixels = size_t(a.GetWidth()) * a.GetHeight();
        // The alpha buffer is null in an image without alpha, so the check of HasAlpha has to come
        // first.
        return std::equal(a.GetData(), a.GetData() + 3 * pixels, b.GetData()) &&
               (!a.HasAlpha() || std::equal(a.GetAlpha(), a.GetAlpha() + pixels, b.GetAlpha()));
    }

    wxAssertHandler_t previousHandler = nullptr;
};

TEST_F(ThemeProviderTest, ColoursByIdAndTheNullColourBeyondTheTable)
{
    ThemeProvider* theme = InstalledTheme();
    const std::pair<int, wxColour> cases[] = {{1, *wxWHITE},
                                              {4, wxColour(0, 97, 136)},
                                              {33, *wxBLUE},
                                              {58, *wxRED},
                                              {64, wxColour(170, 170, 170)},
                                              {65, wxColour(255, 102, 0)},
                                              {66, wxColour(238, 238, 238)},
                                              {67, *wxRED},
                                              {82, wxColour(238, 238, 238)}};
    for (const auto& [id, colour] : cases)
    {
        EXPECT_EQ(theme->GetColor(ThemeColour(id)), colour) << id;
        EXPECT_EQ(theme->GetColor(ThemeColour(id)).Alpha(), 255) << id;
    }
    // Nothing was recorded up to here, so the two assertions counted below belong to ids 83 and 0,
    // just past the table's end and just before its start.
    EXPECT_TRUE(themeAssertions.empty());
    EXPECT_FALSE(theme->GetColor(ThemeColour(83)).IsOk());
    EXPECT_FALSE(theme->GetColor(ThemeColour(0)).IsOk());
    ASSERT_EQ(themeAssertions.size(), 2u);
    EXPECT_EQ(themeAssertions[0], "false: Should not go here!");
}

TEST_F(ThemeProviderTest, FontsArePixelSizedInTheDefaultGuiFace)
{
    ThemeProvider* theme = InstalledTheme();
    // Asked of the system at run time, so the test does not depend on which font a desktop has
    // set.
    const wxString face = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).GetFaceName();
    struct Case
    {
        ThemeFont font;
        int pixelHeight;
        wxFontWeight weight;
    };
    const Case cases[] = {
        {ThemeFont::Text, 12, wxFONTWEIGHT_NORMAL},         {ThemeFont::ToolbarText, 13, wxFONTWEIGHT_NORMAL},
        {ThemeFont::ProfileName, 16, wxFONTWEIGHT_BOLD},    {ThemeFont::SpareHeadline, 18, wxFONTWEIGHT_BOLD},
        {ThemeFont::DialogSubtitle, 14, wxFONTWEIGHT_BOLD}, {ThemeFont::DialogBracket, 12, wxFONTWEIGHT_LIGHT}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(int(c.font));
        const wxFont font = theme->GetFont(c.font);
        // Stops the case here, since size, weight and face cannot be asked of an invalid font.
        ASSERT_TRUE(font.IsOk());
        EXPECT_EQ(font.GetPixelSize().GetHeight(), c.pixelHeight);
        EXPECT_EQ(font.GetWeight(), c.weight);
        EXPECT_EQ(font.GetFaceName(), face);
        EXPECT_EQ(font.GetStyle(), wxFONTSTYLE_NORMAL);
    }
    // An unknown id gives both an invalid font and one recorded assertion.
    EXPECT_FALSE(theme->GetFont(ThemeFont(16)).IsOk());
    EXPECT_EQ(themeAssertions.size(), 1u);
}

TEST_F(ThemeProviderTest, EveryListedBitmapLoadsAndTheGapsAreNull)
{
    ThemeProvider* theme = InstalledTheme();
    for (const ThemeBitmapEntry& entry : ThemeBitmapTable::Entries())
        EXPECT_TRUE(theme->GetBitmap(entry.id).IsOk()) << int(entry.id) << " " << entry.file;
    // This is the count that ids 1 to 300 give without the five gaps between them: 300 - 5 = 295.
    // The other two ids probed below, 0 and 301, lie just outside.
    EXPECT_EQ(ThemeBitmapTable::Entries().size(), 295u);
    EXPECT_TRUE(themeAssertions.empty());
    for (int gap : {0, 117, 119, 128, 195, 235, 301})
        EXPECT_FALSE(theme->GetBitmap(ThemeBitmap(gap)).IsOk()) << gap;
    // One assertion for each of the seven gaps; the listed ids had added none.
    EXPECT_EQ(themeAssertions.size(), 7u);
    EXPECT_TRUE(theme->GetBitmap(ThemeBitmap::LoginTitle).IsOk());
    EXPECT_TRUE(theme->GetBitmap(ThemeBitmap::ScrollUpNormal).IsOk());
}

TEST_F(ThemeProviderTest, DerivedBitmapsFollowTheirRules)
{
    ThemeProvider* theme = InstalledTheme();
    // Keys naming the same file hold equal pictures.
    EXPECT_TRUE(SamePixels(Pixels(theme->GetBitmap(ThemeBitmap::CloseNormal)),
                           Pixels(theme->GetBitmap(ThemeBitmap::CloseFocus))));

    // Disabled: a separate copy of the same picture, paled by the toolkit's rule at brightness 255.
    const wxImage online = Pixels(theme->GetBitmap(ThemeBitmap::Online));
    const wxImage onlineDisabled = Pixels(theme->GetBitmap(ThemeBitmap::OnlineDisabled));
    // Serves as column and as row, so the picture has to be taller than half its width.
    const int middle = online.GetWidth() / 2;
    unsigned char red = online.GetRed(middle, middle);
    unsigned char green = online.GetGreen(middle, middle);
    unsigned char blue = online.GetBlue(middle, middle);
    // Changes the three channels in place, which turns the plain picture's pixel into the one
    // expected in the disabled picture.
    wxColour::MakeDisabled(&red, &green, &blue, 255);
    EXPECT_EQ(onlineDisabled.GetRed(middle, middle), red);
    EXPECT_EQ(onlineDisabled.GetGreen(middle, middle), green);
    EXPECT_EQ(onlineDisabled.GetBlue(middle, middle), blue);
    EXPECT_FALSE(SamePixels(online, onlineDisabled));
    EXPECT_FALSE(SamePixels(Pixels(theme->GetBitmap(ThemeBitmap::CloseNormal)),
                            Pixels(theme->GetBitmap(ThemeBitmap::CloseDisabled))));

    // Rotated: the file turned upside down.
    wxImage closeup("images/search-history-combobox-closeup.png");
    // These relative paths resolve against the working folder, which InstalledTheme has set to the
    // program's folder.
    wxImage dropdown("images/search-history-combobox-dropdown.png");
    ASSERT_TRUE(closeup.IsOk() && dropdown.IsOk());
    EXPECT_TRUE(SamePixels(Pixels(theme->GetBitmap(ThemeBitmap::RangeButtonNormal)), closeup.Rotate180()));
    EXPECT_TRUE(SamePixels(Pixels(theme->GetBitmap(ThemeBitmap::RangeButtonHover)), closeup.Rotate180()));
    EXPECT_TRUE(SamePixels(Pixels(theme->GetBitmap(ThemeBitmap::RangeButtonPressed)), dropdown.Rotate180()));
    // Guards the checks above: a picture that looks the same upside down would pass them without
    // being rotated.
    EXPECT_FALSE(SamePixels(Pixels(theme->GetBitmap(ThemeBitmap::RangeButtonNormal)), closeup));

    // Masked: alpha below 128 is masked out, the rest drawn opaque.
    const wxBitmap bubble = theme->GetBitmap(ThemeBitmap::BubbleTip);
    ASSERT_TRUE(bubble.GetMask() != nullptr);
    const wxImage bubblePixels = Pixels(bubble);
    wxImage bubbleFile("images/bubbletip.png");
    // The loop reads the file's alpha for each pixel, which needs an alpha channel to be there.
    ASSERT_TRUE(bubbleFile.HasAlpha());
    // The limit is exact: alpha 127 must come out transparent and 128 drawn. ASSERT ends the test
    // at the first wrong pixel instead of reporting each one.
    for (int y = 0; y < bubbleFile.GetHeight(); ++y)
        for (int x = 0; x < bubbleFile.GetWidth(); ++x)
            ASSERT_EQ(bubblePixels.IsTransparent(x, y), bubbleFile.GetAlpha(x, y) < 128) << x << "," << y;
}

TEST_F(ThemeProviderTest, AnimationsAreLoadedAnewAtEveryRequest)
{
    ThemeProvider* theme = InstalledTheme();
    wxAnimation first;
    std::vector<int> firstDelays;
    ASSERT_TRUE(theme->GetAnimation(ThemeAnimation::Loading, first, firstDelays));
    EXPECT_EQ(firstDelays.size(), 8u);
    EXPECT_EQ(first.GetFrameCount(), 8u);

    wxAnimation second;
    // Starts with values in it to show that a request replaces the delays: three entries go in and
    // the eight of the animation come out, not eleven.
    std::vector<int> secondDelays = {1, 2, 3};
    ASSERT_TRUE(theme->GetAnimation(ThemeAnimation::Loading, second, secondDelays));
    EXPECT_EQ(secondDelays, firstDelays);
    EXPECT_EQ(second.GetFrameCount(), first.GetFrameCount());
    // Equal content but separate data: the second request did not share the first one's animation.
    EXPECT_FALSE(second.IsSameAs(first));

    // Id 5 is one past the known ids 0 to 4. The failed request must leave the caller's delays as
    // they were and records one assertion.
    std::vector<int> untouched = {7};
    EXPECT_FALSE(theme->GetAnimation(ThemeAnimation(5), second, untouched));
    EXPECT_EQ(untouched, std::vector<int>{7});
    EXPECT_EQ(themeAssertions.size(), 1u);
}

TEST_F(ThemeProviderTest, AWorkingFolderWithoutTheArtGivesNullBitmapsAndNoAnimations)
{
    // The test's own fresh folder holds no images.
    ThemeProvider* theme = [] {
        wxLogNull quiet;
        // Called without InstalledTheme, so the theme is built in the test's own folder.
        return ThemeProvider::Instance();
    }();
    for (const ThemeBitmapEntry& entry : ThemeBitmapTable::Entries())
        EXPECT_FALSE(theme->GetBitmap(entry.id).IsOk()) << int(entry.id);
    wxAnimation animation;
    std::vector<int> delays;
    wxLogNull quiet;
    for (int id = 0; id < 5; ++id)
        EXPECT_FALSE(theme->GetAnimation(ThemeAnimation(id), animation, delays)) << id;
    // A known id whose file is absent fails without an assertion, unlike an id the theme does not
    // know.
    EXPECT_TRUE(themeAssertions.empty());
    // Colours and fonts are built in.
    EXPECT_EQ(theme->GetColor(ThemeColour(65)), wxColour(255, 102, 0));
    EXPECT_TRUE(theme->GetFont(ThemeFont::DialogBracket).IsOk());
}

// The art is read when first asked for, from the folder the theme was built in: the program
// may change its working folder in between.
TEST_F(ThemeProviderTest, BitmapsFirstAskedForAfterTheWorkingFolderMovedComeFromTheInstallation)
{
    ThemeProvider* theme = InstalledTheme();
    wxSetWorkingDirectory(wxString::FromUTF8(TestFolders::Temp().c_str()));
    EXPECT_TRUE(theme->GetBitmap(ThemeBitmap::LoginTitle).IsOk());
    // This picture is made from another one, so its source has to be found in the installation as
    // well.
    EXPECT_TRUE(theme->GetBitmap(ThemeBitmap::OnlineDisabled).IsOk());
}

// A greyed or resized copy of a picture keeps the doubled picture changed alike, made once, so
// that a doubled desktop draws it sharp; a picture the theme did not give out has none.
TEST_F(ThemeProviderTest, ChangedCopiesKeepTheirDoubledPictureChangedAlike)
{
    ThemeProvider* theme = InstalledTheme();
    const wxBitmap avatar = theme->GetBitmap(ThemeBitmap::AvatarBuyer);
    const wxBitmap button = theme->GetBitmap(ThemeBitmap::PicturePressed);
    const wxImage avatarFile("images/head_buyer@2x.jpg");
    const wxImage buttonFile("images/pic_active@2x.png");
    ASSERT_TRUE(avatarFile.IsOk() && buttonFile.IsOk());
    const struct
    {
        const char* name;
        wxBitmap copy;
        wxBitmap again;
        // What a doubled desktop should get, made from the doubled file itself: a 40 x 40 copy is
        // matched by that file scaled to 80 x 80, not by the small copy enlarged.
        wxImage doubled;
    } cases[] = {
        {"resized", theme->GetResizedBitmap(avatar, wxSize(40, 40)), theme->GetResizedBitmap(avatar, wxSize(40, 40)),
         avatarFile.Scale(80, 80, wxIMAGE_QUALITY_HIGH)},
        {"greyed", theme->GetDisabledBitmap(button), theme->GetDisabledBitmap(button), buttonFile.ConvertToDisabled(255)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Shared data shows that the second request returned the first copy and did not make
        // another.
        EXPECT_TRUE(c.again.IsSameAs(c.copy));
        const wxBitmap shown = theme->GetBitmapForScale(c.copy, 2);
        EXPECT_EQ(shown.GetScaleFactor(), 2);
        // The size here is in real pixels, so a 40 x 40 copy gives 80 x 80 at scale factor 2.
        EXPECT_EQ(shown.GetSize(), c.copy.GetSize() * 2);
        EXPECT_TRUE(SamePixels(Pixels(shown), c.doubled));
        EXPECT_TRUE(theme->GetBitmapForScale(c.copy, 1).IsSameAs(c.copy));
    }
    // Has the same pixels as a theme picture but is a bitmap of its own. The theme does not
    // recognise it by content, so at scale 2 its copy comes back unchanged.
    const wxBitmap stranger(Pixels(button));
    const wxBitmap strangerCopy = theme->GetResizedBitmap(stranger, wxSize(12, 12));
    EXPECT_EQ(strangerCopy.GetSize(), wxSize(12, 12));
    EXPECT_TRUE(theme->GetBitmapForScale(strangerCopy, 2).IsSameAs(strangerCopy));
}
