/*
 * Drives a history window with synthetic mouse and key events, copies the selection and inspects
 * what lands on the real clipboard. Each test builds a message, selects it, plants known text with
 * PutText, triggers the copy and reads the result through ReadClipboard. The planting has to come
 * before the copy, since it shows whether the clipboard was replaced or left alone. The cases
 * cover which formats are offered for text, emoji and images, and whether the selection outlives
 * the copy.
 */
#include "HistoryWindowFixture.h"
#include "MessageHistoryDataObject.h"
#include "RemoteImageManagerBase.h"
#include "SelectOptionPopupWnd.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

namespace
{
// Knows one local file for every remote name, possibly none.
class CopyTestImageManager : public RemoteImageManagerBase
{
public:
    explicit CopyTestImageManager(const wxString& path) : path(path) {}
    bool HasImage(const wxString&) override { return true; }
    bool IsAnimation(const wxString&) override { return false; }
    wxImage GetImage(const wxString&, int, int, wxImage*) override { return wxImage(); }
    bool GetAnimation(const wxString&, wxString&, wxAnimation&, std::vector<int>& delays) override
    {
        delays.clear();
        return false;
    }
    wxString GetLocalPath(const wxString&) override { return path; }
    void Clear() override {}

private:
    wxString path;
};

struct CopiedFormats
{
    wxString history;
    bool text = false;
    wxString plain;
    bool files = false;
};

class HistoryCopyTest : public HistoryWindowFixture
{
protected:
    static void PutText(const wxString& text)
    {
        // A failed ASSERT_TRUE leaves only this helper, not the test that called it; the test
        // carries on with the clipboard as it was.
        ASSERT_TRUE(wxTheClipboard->Open());
        wxTheClipboard->SetData(new wxTextDataObject(text));
        wxTheClipboard->Close();
    }

    static CopiedFormats ReadClipboard()
    {
        CopiedFormats read;
        // A clipboard that cannot be opened reads the same as an empty one: no strings, both flags
        // false.
        if (!wxTheClipboard->Open())
            return read;
        MessageHistoryDataObject history;
        if (wxTheClipboard->IsSupported(history.GetFormat()) && wxTheClipboard->GetData(history))
            read.history = history.GetText();
        read.text = wxTheClipboard->IsSupported(wxDF_UNICODETEXT);
        wxTextDataObject plain;
        if (read.text && wxTheClipboard->GetData(plain))
            read.plain = plain.GetText();
        read.files = wxTheClipboard->IsSupported(wxDF_FILENAME);
        wxTheClipboard->Close();
        return read;
    }

    void SelectAllByDragging()
    {
        history->PaintNow();
        const wxSize client = history->GetClientSize();
        Mouse(wxEVT_LEFT_DOWN, wxPoint(1, 1), true);
        Mouse(wxEVT_MOTION, wxPoint(client.x - 20, client.y - 5), true);
        Mouse(wxEVT_LEFT_UP, wxPoint(client.x - 20, client.y - 5));
    }
};
} // namespace

TEST_F(HistoryCopyTest, CtrlCCopiesTextAndEmojiInBothFormatsAndCtrlShiftCNothing)
{
    const long id = AddMessage(wxString::FromUTF8("你好"));
    history->AppendEmoji(id, "0101");
    SelectAllByDragging();
    ASSERT_TRUE(history->FindItem(id)->HasSelectContent());

    PutText("kept");
    Key('C', wxMOD_CONTROL | wxMOD_SHIFT);
    EXPECT_EQ(ReadClipboard().plain, "kept") << "Ctrl+Shift+C is no copy";

    Key('C', wxMOD_CONTROL);
    const CopiedFormats copied = ReadClipboard();
    // Only the end is compared, so whatever the copy puts before the message body is left open.
    // The history format carries the emoji as [emo:0101], while the plain text drops it.
    EXPECT_TRUE(copied.history.EndsWith(wxString::FromUTF8("你好[emo:0101]\n"))) << copied.history;
    EXPECT_TRUE(copied.plain.EndsWith(wxString::FromUTF8("你好\n"))) << copied.plain;
    EXPECT_FALSE(copied.files);
    EXPECT_TRUE(history->FindItem(id)->HasSelectContent()) << "the selection stays after a key copy";
}

TEST_F(HistoryCopyTest, AnImageOffersItsFileOnlyWhenTheFileIsKnown)
{
    struct Case
    {
        const char* localPath;
        bool files;
        bool text;
    };
    // A known path yields the history format plus the file and no text; an empty path yields the
    // history format plus text and no file.
    const Case cases[] = {
        {"/srv/images/remote-7.png", true, false},
        {"", false, true},
    };
    for (const Case& c : cases)
    {
        CopyTestImageManager manager(c.localPath);
        history->SetRemoteImageManager(&manager);
        history->DeleteAllItems();
        const long id = AddMessage("");
        history->AppendBitmap(id, "remote-7.png", Picture(60, 40), Picture(60, 40));
        Click(PointOf(*history->FindItem(id), MessageItem::HIT_IMAGE));
        ASSERT_TRUE(history->FindItem(id)->HasSelectContent()) << c.localPath;
        // Left in place, this would still be reported as text, so the false expected in the first
        // row also proves that the copy replaced the old contents.
        PutText("old");

        Key('C', wxMOD_CONTROL);
        const CopiedFormats copied = ReadClipboard();
        EXPECT_FALSE(copied.history.empty()) << c.localPath;
        EXPECT_EQ(copied.files, c.files) << c.localPath;
        EXPECT_EQ(copied.text, c.text) << c.localPath;
        // The manager is a local of this pass, so the window has to let go of the pointer before
        // it is destroyed.
        history->SetRemoteImageManager(nullptr);
    }
}

TEST_F(HistoryCopyTest, PopupAndMenuCopyTheSelectionThenClearIt)
{
    history->SetTimerPeriods(0, 0, 1);
    struct Trigger
    {
        const char* name;
        std::function<void()> copy;
    };
    // If the popup never appears, the assertion leaves just the lambda. The clipboard then still
    // holds "old" without the history format, so the EndsWith check below fails on an empty
    // string.
    const Trigger triggers[] = {
        {"popup", [this] {
             const wxPoint over = PointOf(*history->FindItem(history->GetCurrentItemId()), MessageItem::HIT_TEXT);
             Mouse(wxEVT_MOTION, over);
             ASSERT_TRUE(PumpUntilOptionPopupShown());
             wxMouseEvent release(wxEVT_LEFT_UP);
             release.SetEventObject(history->GetOptionPopup());
             history->GetOptionPopup()->ProcessWindowEvent(release);
         }},
        {"menu", [this] {
             wxCommandEvent command(wxEVT_MENU, MessageHistoryWindow::CopyMenuId);
             history->ProcessWindowEvent(command);
         }},
    };
    for (const Trigger& trigger : triggers)
    {
        history->DeleteAllItems();
        const long id = AddMessage(wxString::FromUTF8("选中 words"));
        MessageItem& item = *history->FindItem(id);
        Mouse(wxEVT_LEFT_DCLICK, PointOf(item, MessageItem::HIT_TEXT));
        ASSERT_TRUE(item.HasSelectContent()) << trigger.name;
        PutText("old");

        trigger.copy();
        const wxString copied = ReadClipboard().history;
        ASSERT_TRUE(copied.EndsWith("\n")) << trigger.name << ": " << copied;
        // Which word was hit depends on the point, so any part of the message passes: "words\n"
        // loses its newline and is found at index 3.
        EXPECT_NE(wxString::FromUTF8("选中 words").Find(copied.BeforeLast('\n')), wxNOT_FOUND)
            << trigger.name << ": the word under the double click, " << copied;
        EXPECT_FALSE(item.HasSelectContent()) << trigger.name << ": copying cleared the selection";
        EXPECT_FALSE(history->GetOptionPopup()->IsShown()) << trigger.name;
    }
}
