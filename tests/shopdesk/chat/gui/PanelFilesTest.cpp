// Pictures and files chosen with the toolbar: their size limits, the one running upload with
// its progress line and cancel, and how the upload ends.
#include <wx/filename.h>
#include <wx/utils.h>

#include "Clicks.h"
#include "ConversationPanelFixture.h"
#include "MessageEditCtrl.h"
#include "MessageHistoryWindowCancelUploadEvent.h"
#include "chat/conversation/ChatFileUpload.h"

// Presses the toolbar's picture and file buttons with a prepared choice and checks the editor, the
// history view and the test file server. A chosen file passes the size checks, becomes the panel's
// one running upload, gets its progress line from the timer and ends in a file message or a
// notice. Tests that need an upload in flight hold the server before they send the file, wait
// until the request is there and release it later. Tick hands the panel its timer event directly,
// so the progress line can be asked for at a known moment.
class PanelFilesTest : public ConversationPanelTest
{
protected:
    // The event is built from the panel's own upload timer, so it carries that timer's id and
    // reaches the same handler as a real tick.
    void Tick()
    {
        wxTimerEvent tick(panel->GetUploadTimer());
        panel->GetEventHandler()->ProcessEvent(tick);
    }

    // rfind with start position 0 can match only at the beginning, so an entry that merely
    // contains "progress: " further on is not counted.
    std::vector<std::string> ProgressLines() const
    {
        std::vector<std::string> lines;
        for (const std::string& entry : Entries())
            if (entry.rfind("progress: ", 0) == 0)
                lines.push_back(entry);
        return lines;
    }

    // The choice has to be set before the press, because the press itself runs the chooser.
    void SendFile(const wxString& path)
    {
        ChooseFile(path);
        PressButton(Control("发送文件"));
    }

    // The transfer's end has gone round the chat window.
    bool UploadEnded(size_t count) const
    {
        // The wait expects two trail entries per ended upload: for one upload it goes on until the
        // second entry is there.
        return PumpUntil([&] { return TrailOf(UI_CMD_FILE_ANSWER).size() >= count * 2; });
    }
};

TEST_F(PanelFilesTest, APictureUpToTwoMegabytesGoesIntoTheEditor)
{
    struct Case
    {
        std::uintmax_t size;
        unsigned pictures;
        bool refused;
    };
    // 2097152 is 2 * 1024 * 1024 and still goes in. One byte more brings the message box and
    // leaves the editor without a picture.
    for (const Case& row : {Case{2097152, 1, false}, Case{2097153, 0, true}})
    {
        panel->GetInputView()->Clear();
        ChooseFile(MakePicture("picture-" + std::to_string(row.size) + ".png", row.size));
        std::vector<std::string> shown;
        bool modal = false;
        // This has to be in place before the press, since a refusal shows a modal box inside
        // PressButton. For an accepted picture it is not called and modal stays false.
        WhenModal([&](const std::vector<std::string>& texts) {
            modal = true;
            shown = texts;
        });
        PressButton(Control("发送图片"));
        EXPECT_EQ(panel->GetInputView()->GetBitmapCount(), row.pictures) << row.size;
        EXPECT_EQ(modal, row.refused) << row.size;
        if (row.refused)
        {
            EXPECT_NE(std::find(shown.begin(), shown.end(), "上传图片不能超过2M！"), shown.end());
        }
    }
}

TEST_F(PanelFilesTest, FilesUpToTwentyMegabytesUploadOneAtATime)
{
    // With the server holding its answer the accepted file stays in flight, so the last two rows
    // meet a busy panel.
    platform.GetFileServer().HoldUploads();
    struct Case
    {
        std::uintmax_t size;
        const char* notice;  // empty: the upload starts
        bool uploading;
    };
    // 20971520 is 20 * 1024 * 1024. The oversized file comes first, while nothing runs, to show
    // that it starts nothing. The empty file gets its own notice although an upload is running, so
    // the check for emptiness comes before the check for a running upload.
    const Case cases[] = {
        {20971521, "上传文件不能超过20M！", false},
        {20971520, "", true},
        // With that upload running:
        {0, "禁止发送空文件！", true},
        {100, "请等待当前文件上传完成", true},
    };
    for (const Case& row : cases)
    {
        View().DeleteAllItems();
        SendFile(MakeFile("file-" + std::to_string(row.size) + ".bin", row.size));
        if (*row.notice)
            EXPECT_EQ(Entries(), std::vector<std::string>{std::string("system: ") + row.notice}) << row.size;
        else
            EXPECT_TRUE(Entries().empty()) << row.size;
        EXPECT_EQ(panel->IsUploading(), row.uploading) << row.size;
    }
    ASSERT_TRUE(platform.GetFileServer().WaitForUploads(1));
    const FileServer::Request upload = platform.GetFileServer().GetUploads().front();
    EXPECT_NE(upload.path.find("im/upload/uploadSingleFile"), std::string::npos);
    EXPECT_NE(upload.body.find(Buyer), std::string::npos);
    platform.GetFileServer().ReleaseUploads();
}

TEST_F(PanelFilesTest, TheProgressLineComesWithTheFirstTickAndTheCancelShowsAtOnce)
{
    platform.GetFileServer().HoldUploads();
    SendFile(MakeFile("a.txt", 4096));
    // The request is at the server but no tick has been handled yet, which is why no progress line
    // is expected here.
    ASSERT_TRUE(platform.GetFileServer().WaitForUploads(1));
    EXPECT_TRUE(ProgressLines().empty());
    Tick();
    ASSERT_EQ(ProgressLines().size(), 1u);
    EXPECT_EQ(ProgressLines()[0].rfind("progress: 文件上传中...", 0), 0u);
    EXPECT_TRUE(View().FindItem(View().GetCurrentItemId())->IsFileUploadCancel());
    // A second tick must keep to the line that is there and not add another.
    Tick();
    EXPECT_EQ(ProgressLines().size(), 1u);

    // The history view raises the cancel and the panel answers it at once, while the server still
    // holds the transfer.
    MessageHistoryWindowCancelUploadEvent cancel;
    View().GetEventHandler()->ProcessEvent(cancel);
    EXPECT_EQ(Entries().back(), "system: 文件上传已取消");
    EXPECT_FALSE(panel->IsUploading());
    // Taken before the release, so that a notice or file message added by the late end would show
    // as a difference.
    const std::vector<std::string> entries = Entries();
    platform.GetFileServer().ReleaseUploads();
    ASSERT_TRUE(UploadEnded(1));
    // The cancelled end only writes the log.
    EXPECT_EQ(Entries(), entries);
    EXPECT_EQ(SentStanzas(), 0u);
}

TEST_F(PanelFilesTest, AnUploadEndsInTheFileMessageOrAFailureNotice)
{
    struct Case
    {
        std::string responseCode;
        const char* notice;
    };
    // The HTTP status is 200 in both rows; the code inside the envelope decides between failure
    // and success.
    for (const Case& row : {Case{"x500", "文件上传失败！"}, Case{"x200", ""}})
    {
        SCOPED_TRACE(row.responseCode);
        View().DeleteAllItems();
        const std::string url = platform.GetFileServer().GetAddress() + "/files/a.txt";
        platform.GetFileServer().QueueUploadReply(
            {200, FileServer::Envelope(row.responseCode, "refused", url, "token"), "application/json"});
        // Counted per row, so that the refused upload can be shown to have sent nothing.
        const size_t sent = SentStanzas();
        SendFile(MakeFile("a.txt", 64));
        ASSERT_TRUE(PumpUntil([&] { return !panel->IsUploading(); }));
        if (*row.notice)
        {
            EXPECT_EQ(Entries().back(), std::string("system: ") + row.notice);
            EXPECT_EQ(SentStanzas(), sent);
            continue;
        }
        // The address comes from the server's reply, so this text can only be put together after
        // the upload has ended.
        const std::string body = "文件：[a.txt]；已完成，[" + url + "]";
        EXPECT_FALSE(platform.GetXmppServer().WaitForStanza(Seller, "*<body>" + body + "</body>*",
                                                            std::chrono::seconds(10)).empty());
        // The history shows the notice the buyer's client shows.
        EXPECT_EQ(Entries().back(), "2 我 1: 文件：a.txt 已发送成功，点击下载\n");
    }
}

TEST_F(PanelFilesTest, AFailureReasonLosesItsLastTwoCharacters)
{
    struct Case
    {
        const char* reason;
        const char* text;
    };
    // An empty reason gives the bare notice. "网络中断了。" loses "了。" and follows "由于". "x" is shorter
    // than two characters and stays whole.
    for (const Case& row : {Case{"", "文件上传失败！"}, Case{"网络中断了。", "由于网络中断，文件上传失败！"},
                            Case{"x", "由于x，文件上传失败！"}})
        EXPECT_EQ(ChatFileUpload::FailureText(U8(row.reason)).utf8_string(), row.text) << row.reason;
    // The message names the file without its folders, so the buyer does not see where the merchant
    // keeps it.
    EXPECT_EQ(ChatFileUpload::FileMessageText(U8("/home/shop/私人/报价.xlsx"), "http://f/1").utf8_string(),
              "文件：[报价.xlsx]；已完成，[http://f/1]");
}

TEST_F(PanelFilesTest, AFileMessageThatCannotLeaveEndsTheUploadWithAFailureNotice)
{
    FileServer& files = platform.GetFileServer();
    files.HoldUploads();
    SendFile(MakeFile("a.txt", 64));
    ASSERT_TRUE(files.WaitForUploads(1));
    // One tick puts up the progress line whose cancel is checked at the end.
    Tick();
    // The password changed meanwhile: the client cannot connect again.
    platform.GetXmppServer().AddAccount("demo", "changed");
    ASSERT_TRUE(platform.GetXmppServer().Drop(Seller));
    // The upload may go on only after the client has noticed the drop; before that the file
    // message might still be handed to the old connection.
    ASSERT_TRUE(PumpUntil([&] { return !client->IsConnected(); }));
    files.ReleaseUploads();

    ASSERT_TRUE(PumpUntil([&] { return !panel->IsUploading(); }));
    EXPECT_EQ(Entries().back(), "system: 文件上传失败！");
    // The timer has to stop on this path too, or it would keep ticking for an upload that is over.
    EXPECT_FALSE(panel->GetUploadTimer().IsRunning());
    // The progress line keeps its text but no longer cancels anything.
    EXPECT_FALSE(View().GetItems().front()->IsFileUploadCancel());
}

// The program runs in its installation folder: a picker opens in the merchant's home the
// first time, then where the last picture or file was chosen.
TEST_F(PanelFilesTest, PickersOpenAtHomeFirstThenInTheLastFolderUsed)
{
    std::vector<wxString> openedIn;
    wxString answer;
    panel->SetFileChooser([&](wxFileDialog& dialog, wxString& chosen) {
        openedIn.push_back(dialog.GetDirectory());
        chosen = answer;
        return answer.empty() ? wxID_CANCEL : wxID_OK;
    });
    PressButton(Control("发送图片"));  // cancelled: the folder stays
    const wxString picture = MakePicture("chosen.png");
    answer = picture;
    PressButton(Control("发送图片"));
    answer.clear();
    PressButton(Control("发送文件"));
    ASSERT_EQ(openedIn.size(), 3u);
    EXPECT_EQ(openedIn[0], wxGetHomeDir());
    EXPECT_EQ(openedIn[1], wxGetHomeDir());
    // The third press is the file button, yet it opens in the picture's folder: both buttons share
    // one remembered folder.
    EXPECT_EQ(openedIn[2], wxFileName(picture).GetPath());
}
