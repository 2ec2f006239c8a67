#include <sys/stat.h>

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include "TestFolders.h"
#include "chat/flows/ChatPhraseFiles.h"

TEST(ChatPhraseFilesRulesTest, TheExportFileIsNamedAfterTheDayInTheChosenFolder)
{
    const wxDateTime day(5, wxDateTime::Feb, 2026);
    EXPECT_EQ(ChatPhraseFiles::ExportFileName("/home/a/out", day), wxString::FromUTF8("/home/a/out/20260205-导出短语.xls"));
    EXPECT_EQ(ChatPhraseFiles::ExportFileName("C:\\Users\\a", day), wxString::FromUTF8("C:/Users/a/20260205-导出短语.xls"));
}

TEST(ChatPhraseFilesRulesTest, AnExistingFileIsOverwrittenOnlyWhenItMayBeWritten)
{
    const wxString folder = wxString::FromUTF8(TestFolders::Temp().c_str()) + "/export-rules";
    ASSERT_TRUE(wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    const wxString absent = folder + "/absent.xls";
    const wxString writable = folder + "/writable.xls";
    const wxString readOnly = folder + "/read-only.xls";
    TestFolders::WriteFile(writable.ToStdString(), "x");
    TestFolders::WriteFile(readOnly.ToStdString(), "x");
    ASSERT_EQ(::chmod(readOnly.fn_str(), 0444), 0);

    EXPECT_TRUE(ChatPhraseFiles::CanWriteExport(absent));
    EXPECT_TRUE(ChatPhraseFiles::CanWriteExport(writable));
    // Also for the superuser, whom the system would let write it.
    EXPECT_FALSE(ChatPhraseFiles::CanWriteExport(readOnly));
}
