/*
 * Creates a folder of ordinary and awkward directory entries and checks that Read returns the
 * bytes of the one acceptable file and refuses the rest without touching the buffer. A second test
 * checks the file name rule alone, with no files involved.
 */
#include "LocalPictureFile.h"
#include "TestFolders.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

TEST(LocalPictureFileTest, OnlyARegularPictureFileWithinTheLimitIsRead)
{
    const std::string folder = TestFolders::Temp() + "/named";
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    TestFolders::WriteFile(folder + "/picture.png", "not decoded here");
    TestFolders::WriteFile(folder + "/notes.txt", "text");
    // Opening a FIFO for reading normally blocks until a writer comes, so a reader that opened it
    // that way would hang the test.
    ASSERT_EQ(mkfifo((folder + "/fifo.png").c_str(), 0600), 0);
    ASSERT_EQ(mkdir((folder + "/folder.png").c_str(), 0700), 0);
    ASSERT_EQ(symlink("/dev/zero", (folder + "/zero.png").c_str()), 0);
    // The link leads to the very file that is accepted under its own name, so its refusal is due
    // to the link alone.
    ASSERT_EQ(symlink((folder + "/picture.png").c_str(), (folder + "/link.png").c_str()), 0);
    TestFolders::WriteFile(folder + "/empty.gif", "");
    // One byte above the limit of 100 passed to Read below.
    TestFolders::WriteFile(folder + "/big.jpg", std::string(101, 'x'));

    struct Case
    {
        const char* name;
        bool read;
    };
    const Case cases[] = {
        {"picture.png", true}, {"notes.txt", false}, {"fifo.png", false}, {"folder.png", false}, {"zero.png", false},
        {"link.png", false},   {"empty.gif", false}, {"big.jpg", false},  {"missing.png", false},
    };
    for (const Case& c : cases)
    {
        wxMemoryBuffer bytes;
        // The marker byte tells the outcomes apart: success replaces it with the file's content,
        // refusal leaves the length at 1.
        bytes.AppendByte('?');
        const bool read = LocalPictureFile::Read(wxString::FromUTF8((folder + "/" + c.name).c_str()), 100, bytes);
        EXPECT_EQ(read, c.read) << c.name;
        if (read)
            EXPECT_EQ(std::string(static_cast<const char*>(bytes.GetData()), bytes.GetDataLen()), "not decoded here");
        else
            EXPECT_EQ(bytes.GetDataLen(), 1u) << c.name << ": the buffer stays as it was";
    }
}

TEST(LocalPictureFileTest, PictureExtensionsInAnyCase)
{
    for (const char* path : {"a.png", "b.JPG", "c.jpeg", "d.Gif"})
        EXPECT_TRUE(LocalPictureFile::HasPictureExtension(path)) << path;
    // Only the last extension counts, so "c.png.exe" fails, and "png" without a dot has none.
    for (const char* path : {"a.bmp", "b.txt", "png", "c.png.exe", ""})
        EXPECT_FALSE(LocalPictureFile::HasPictureExtension(path)) << path;
}
