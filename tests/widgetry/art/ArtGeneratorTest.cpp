/*
 * Checks the generated art from two sides. Some tests look at the pictures installed beside the
 * test program: that every name in the tables has its file, that doubled ones have twice the
 * pixels, and that colours and animation frames come out right. The others run the generator or
 * its table reader on temporary folders and check which files are rewritten and how bad rows and
 * failed writes are reported. A table goes from ReadTable to rows and from there through Run to
 * files, and each picture row gives a single and an @2x file.
 */
#include "ArtFileStore.h"
#include "ArtGenerator.h"
#include "EmojiTable.h"
#include "GifAnimationLoader.h"
#include "TestFolders.h"
#include "ThemeBitmapTable.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/image.h>

#include <filesystem>
#include <map>

namespace fs = std::filesystem;

namespace
{
// The generated pictures live in the installation folder, where the test program runs from.
std::string InstalledImage(const wxString& file)
{
    // The name is turned into UTF-8 explicitly because some emoji files have Chinese names.
    return TestFolders::ProgramFolder() + "/images/" + std::string(file.utf8_str());
}

std::vector<ArtRow> ReadShippedTable()
{
    std::vector<ArtRow> rows;
    wxArrayString errors;
    // The message is only evaluated when the check fails, so front() is not called on an empty
    // error list after a good read.
    EXPECT_TRUE(ArtGenerator::ReadTable(SHOPDESK_ART_TABLE, rows, errors)) << errors.front();
    return rows;
}

// Maps each path to its last write time, so that two snapshots can be compared as a whole. Folders
// are left out; their times change when files are created in them.
std::map<std::string, fs::file_time_type> FileTimes(const std::string& folder)
{
    std::map<std::string, fs::file_time_type> times;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            times[entry.path().string()] = entry.last_write_time();
    return times;
}
}

class ArtGeneratorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Image handlers are registered for the whole process, so they are added only if an
        // earlier test has not done so.
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxInitAllImageHandlers();
    }
};

TEST_F(ArtGeneratorTest, EveryPictureTheThemeEmojiAndCursorTablesNameIsInstalled)
{
    for (const ThemeBitmapEntry& entry : ThemeBitmapTable::Entries())
        EXPECT_TRUE(fs::exists(InstalledImage(entry.file))) << static_cast<int>(entry.id) << " " << entry.file;
    for (const char* gif : {"loading.gif", "writing-normal.gif", "writing-highlight.gif", "writing-selected.gif",
                            "msgsending.gif"})
        EXPECT_TRUE(fs::exists(InstalledImage(gif))) << gif;
    // Each emoji needs two files under the same name, one for the ordinary size and one in the big
    // folder.
    for (const EmojiTableEntry& entry : EmojiTable::Entries())
    {
        const wxString name = wxString::FromUTF8(entry.name);
        EXPECT_TRUE(fs::exists(InstalledImage("emojis/" + name + ".png"))) << entry.code;
        EXPECT_TRUE(fs::exists(InstalledImage("emojis/big/" + name + ".png"))) << entry.code;
    }
    for (const char* cursor : {"left_up", "right_up", "hor", "ver", "move"})
        EXPECT_TRUE(fs::exists(InstalledImage(wxString("cursors/") + cursor + ".cur"))) << cursor;
}

// A doubled desktop shows these instead of the single pictures, in the single one's place.
TEST_F(ArtGeneratorTest, EveryThemePictureHasOneAtTwiceThePixels)
{
    for (const ThemeBitmapEntry& entry : ThemeBitmapTable::Entries())
    {
        const wxString single = wxString::FromUTF8(entry.file);
        const wxString doubled = single.BeforeLast('.') + "@2x." + single.AfterLast('.');
        const wxImage singleImage(wxString::FromUTF8(InstalledImage(single)));
        const wxImage doubledImage(wxString::FromUTF8(InstalledImage(doubled)));
        // Stops here if either picture failed to load, since an invalid image has no size to
        // compare.
        ASSERT_TRUE(singleImage.IsOk() && doubledImage.IsOk()) << doubled;
        EXPECT_EQ(doubledImage.GetSize(), singleImage.GetSize() * 2) << doubled;
    }
}

TEST_F(ArtGeneratorTest, NormalSmileIsDrawnInColourAtThePickersIconSize)
{
    wxImage smile(wxString::FromUTF8(InstalledImage(wxString::FromUTF8("emojis/微笑.png")).c_str()));
    ASSERT_TRUE(smile.IsOk());
    EXPECT_EQ(smile.GetSize(), wxSize(21, 22));
    ASSERT_TRUE(smile.HasAlpha());
    // Counts pixels that are nearly opaque and whose red exceeds blue by more than 80. In a grey
    // pixel the two are equal and the difference is 0, while a yellow such as 255, 200, 0 gives
    // 255. The picture has 21 x 22 = 462 pixels, so more than 100 is a good part of the face.
    int coloured = 0;
    for (int y = 0; y < smile.GetHeight(); ++y)
        for (int x = 0; x < smile.GetWidth(); ++x)
            if (smile.GetAlpha(x, y) > 200 && smile.GetRed(x, y) - smile.GetBlue(x, y) > 80)
                ++coloured;
    // A yellow face: most opaque pixels are far from grey.
    EXPECT_GT(coloured, 100);
    // The corner lies outside the round face and must be fully transparent.
    EXPECT_EQ(smile.GetAlpha(0, 0), 0);
}

TEST_F(ArtGeneratorTest, EachAnimationReadsBackWithItsFramesDelaysAndATransparentCorner)
{
    struct Case
    {
        const char* file;
        unsigned frames;
        int delay;
    };
    // Frame count and delay in milliseconds, the same for every frame of a file.
    const Case cases[] = {{"loading.gif", 8, 100},
                          {"writing-normal.gif", 4, 300},
                          {"writing-highlight.gif", 4, 300},
                          {"writing-selected.gif", 4, 300},
                          {"msgsending.gif", 8, 80}};
    for (const Case& c : cases)
    {
        // A doubled desktop plays the one at twice the pixels in the single one's place, frame
        // for frame.
        const wxString single(c.file);
        // Filled by the single file, which comes first in the list below, and then used to check
        // the doubled one. Swapping the two would compare against an unset size.
        wxSize singleSize;
        for (const wxString& file : {single, single.BeforeLast('.') + "@2x.gif"})
        {
            SCOPED_TRACE(file);
            wxAnimation animation;
            std::vector<int> delays;
            ASSERT_TRUE(GifAnimationLoader::LoadFile(InstalledImage(file), animation, delays));
            EXPECT_EQ(animation.GetFrameCount(), c.frames);
            // Every frame must have the same delay: for loading.gif the expected list is eight
            // times 100.
            EXPECT_EQ(delays, std::vector<int>(c.frames, c.delay));
            const wxImage first = animation.GetFrame(0);
            ASSERT_TRUE(first.IsOk());
            EXPECT_TRUE(first.IsTransparent(0, 0));
            if (file == single)
                singleSize = animation.GetSize();
            else
                EXPECT_EQ(animation.GetSize(), singleSize * 2);
        }
    }
}

TEST_F(ArtGeneratorTest, ASecondRunWithNothingChangedRewritesNothing)
{
    std::vector<ArtRow> rows = ReadShippedTable();
    const std::string folder = TestFolders::Temp() + "/images";
    ArtGenerator generator;
    ASSERT_TRUE(generator.Run(rows, folder)) << generator.GetErrors().front();
    const auto before = FileTimes(folder);
    const int files = int(before.size());
    // The folder is new, so the first run has to write each file found there.
    EXPECT_EQ(generator.GetWrittenCount(), files);
    // Coarse file-system clocks would hide a rewrite within the same tick.
    for (const auto& [path, time] : before)
        fs::last_write_time(path, time - std::chrono::hours(1));
    // The times are read back instead of calculated, so any rounding by the file system is already
    // in the values compared later.
    const auto aged = FileTimes(folder);

    ASSERT_TRUE(generator.Run(rows, folder));
    // The counts belong to the latest run and do not add up: the first run wrote every file, yet
    // this one reports 0 written.
    EXPECT_EQ(generator.GetWrittenCount(), 0);
    EXPECT_EQ(generator.GetUnchangedCount(), files);
    EXPECT_EQ(FileTimes(folder), aged);

    // One changed row rewrites its files only: the picture and its doubled one.
    ArtRow changed;
    wxString error;
    // The row has the name of a picture from the shipped table but its own drawing settings, so
    // the bytes differ from the stored ones.
    ASSERT_TRUE(ArtRow::Parse("close_normal.png 30x30 icon name=window-close fg=#ff0000 pad=8", changed, error));
    ASSERT_TRUE(generator.Run({changed}, folder));
    EXPECT_EQ(generator.GetWrittenCount(), 2);
    // at() throws if the first run made no such file, so this also relies on the shipped table
    // naming close_normal.png.
    for (const char* file : {"/close_normal.png", "/close_normal@2x.png"})
        EXPECT_NE(FileTimes(folder)[folder + file], aged.at(folder + file)) << file;
}

TEST_F(ArtGeneratorTest, MalformedRowsAreReportedWithTheirLine)
{
    struct Case
    {
        const char* line;
        const char* error;
    };
    // In order: no drawing kind after the size, a size without an x, a width of zero, and an
    // option without a value. The second column is a part of the expected message.
    const Case cases[] = {{"a.png 16x16", "expected"},
                          {"a.png 16 plain", "bad size"},
                          {"a.png 0x16 plain", "bad size"},
                          {"a.png 16x16 plain bg", "without '='"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        const std::string table = TestFolders::Temp() + "/table.txt";
        TestFolders::WriteFile(table, std::string("# comment\n\n") + c.line + "\n");
        std::vector<ArtRow> rows;
        wxArrayString errors;
        EXPECT_FALSE(ArtGenerator::ReadTable(table, rows, errors));
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_TRUE(errors[0].Contains(":3: ")) << errors[0];
        EXPECT_TRUE(errors[0].Contains(c.error)) << errors[0];
    }
}

TEST_F(ArtGeneratorTest, ARowThatCannotBeDrawnFailsTheRunButNotTheOtherRows)
{
    std::vector<ArtRow> rows(2);
    wxString error;
    // Parsing accepts the unknown icon name; it only fails when the picture is drawn, so the error
    // has to come from Run.
    ASSERT_TRUE(ArtRow::Parse("bad.png 16x16 icon name=no-such-icon", rows[0], error));
    ASSERT_TRUE(ArtRow::Parse("good.png 16x16 dot fg=#00ff00", rows[1], error));
    const std::string folder = TestFolders::Temp() + "/images";
    ArtGenerator generator;
    EXPECT_FALSE(generator.Run(rows, folder));
    ASSERT_EQ(generator.GetErrors().size(), 1u);
    EXPECT_TRUE(generator.GetErrors()[0].StartsWith("bad.png")) << generator.GetErrors()[0];
    EXPECT_FALSE(fs::exists(folder + "/bad.png"));
    // The bad row stands first, so these files show that the run went on after the failure and
    // still wrote both sizes of the good one.
    EXPECT_TRUE(fs::exists(folder + "/good.png"));
    EXPECT_TRUE(fs::exists(folder + "/good@2x.png"));
}

TEST_F(ArtGeneratorTest, AFullDiskIsReportedAsAFailedWrite)
{
    // /dev/full accepts the buffered write and refuses the flush at close, as a full disk does.
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full here";
    // The return value is false here, and the flag separately says that the write failed. It
    // starts as false, so only the call can have set it.
    bool failed = false;
    EXPECT_FALSE(ArtFileStore::StoreIfChanged("/dev/full", std::vector<unsigned char>(64, 0x7f), failed));
    EXPECT_TRUE(failed);
}
