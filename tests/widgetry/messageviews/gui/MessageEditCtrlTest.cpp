/*
 * Drives a real MessageEditCtrl in a shown frame and checks its content, the events it sends and
 * where it puts the input method. Tests send key, character and mouse events straight to the
 * editor's handler or fill the clipboard, let the event loop run, then compare a short text form
 * of the items and the list of recorded events. Editor, parser and event list belong to the
 * fixture and are new for each test, while the clipboard, the image viewer and the recorded input
 * method calls are shared by the whole process. Queued events show up only after the loop has been
 * pumped.
 */
#include "BitmapViewDialog.h"
#include "EditDropTarget.h"
#include "GifAnimationLoader.h"
#include "ImeCaret.h"
#include "LayoutDc.h"
#include "MessageEditContent.h"
#include "MessageEditCtrl.h"
#include "MessageEditCtrlAlternativeEnterEvent.h"
#include "MessageEditCtrlContentChangedEvent.h"
#include "MessageEditCtrlBitmapItem.h"
#include "MessageEditCtrlData.h"
#include "MessageEditCtrlEmojiItem.h"
#include "MessageEditCtrlTextItem.h"
#include "MessageEditDataObject.h"
#include "MessageComplexPartBase.h"
#include "MessageEmojiPartBase.h"
#include "MessageHistoryDataObject.h"
#include "MessageNoProcessKeyEvent.h"
#include "MessageParserBase.h"
#include "MessageTextPartBase.h"
#include "TestFolders.h"
#include "TestGif.h"
#include "TestPng.h"

#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/ffile.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/log.h>

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
class EditTestTextPart : public MessageTextPartBase
{
public:
    explicit EditTestTextPart(const wxString& text) : text(text) {}
    void RenderWith(MessagePartRendererFactoryBase*) const override {}
    wxString ToString() const override { return text; }
    wxString ToDisplayString() const override { return text; }
    wxString GetText() const override { return text; }
    wxString text;
};

class EditTestEmojiPart : public MessageEmojiPartBase
{
public:
    explicit EditTestEmojiPart(const wxString& code) : code(code) {}
    void RenderWith(MessagePartRendererFactoryBase*) const override {}
    // Gives back the form that EditTestParser reads, so code "0101" becomes "[emo:0101]".
    wxString ToString() const override { return "[emo:" + code + "]"; }
    wxString ToDisplayString() const override { return code; }
    wxString GetText() const override { return code; }
    wxString code;
};

// An order card or the like: the editor keeps only the text it was recognised from.
class EditTestComplexPart : public MessageComplexPartBase
{
public:
    explicit EditTestComplexPart(const wxString& text) : text(text) {}
    wxString ToString() const override { return text; }
    wxString ToDisplayString() const override { return text; }
    int GetKind() const override { return 1; }
    void SetAttribute(const wxString&, const wxString&) override {}
    wxString GetAttribute(const wxString&) const override { return wxString(); }
    wxString GetText() const override { return text; }
    wxString text;
};

// Knows only "[emo:CODE]" and "[cx:...]" tokens; the engine's parser owns the full rules.
class EditTestParser : public MessageParserBase
{
public:
    // Cuts the text from left to right into tokens and the plain text between them. Empty text
    // gives no parts at all.
    std::vector<std::shared_ptr<MessagePartBase>> Parse(const wxString& text) override
    {
        std::vector<std::shared_ptr<MessagePartBase>> parts;
        wxString rest = text;
        while (!rest.empty())
        {
            const size_t open = rest.find('[');
            const size_t close = open == wxString::npos ? wxString::npos : rest.find(']', open);
            // Also reached when there is no opening bracket. "a[b" has no closing one and stays a
            // single text part.
            if (close == wxString::npos)
            {
                parts.push_back(std::make_shared<EditTestTextPart>(rest));
                break;
            }
            if (open > 0)
                parts.push_back(std::make_shared<EditTestTextPart>(rest.Left(open)));
            const wxString token = rest.Mid(open, close - open + 1);
            if (token.StartsWith("[emo:"))
                parts.push_back(std::make_shared<EditTestEmojiPart>(token.Mid(5, token.length() - 6)));
            else if (token.StartsWith("[cx:"))
                parts.push_back(std::make_shared<EditTestComplexPart>(token));
            else
                parts.push_back(std::make_shared<EditTestTextPart>(token));
            // The close bracket lies after the open one, so at least two characters go in each
            // round and the loop ends.
            rest = rest.Mid(close + 1);
        }
        return parts;
    }
};

// Text from a program that offers it only as UTF-8 (as xclip and many toolkits do), with no
// Latin-1 "STRING" beside it.
class EditTestUtf8OnlyText : public wxDataObjectSimple
{
public:
    explicit EditTestUtf8OnlyText(const std::string& utf8) : wxDataObjectSimple(wxDataFormat(wxDF_UNICODETEXT)), utf8(utf8) {}
    size_t GetDataSize() const override { return utf8.size(); }
    // Copies exactly GetDataSize() bytes and adds no terminating zero; the buffer must have room
    // for that many.
    bool GetDataHere(void* buffer) const override
    {
        std::copy(utf8.begin(), utf8.end(), static_cast<char*>(buffer));
        return true;
    }
    // This object only offers data, so it refuses to be filled.
    bool SetData(size_t, const void*) override { return false; }
    std::string utf8;
};

struct ImeCall
{
    int x, y, height;
};
// The recorder below is a free function and has no fixture to write to, hence a list at namespace
// level. SetUp empties it before each test.
std::vector<ImeCall> imeCalls;
void RecordImeCaret(wxWindow*, int x, int y, int height)
{
    imeCalls.push_back({x, y, height});
}

// Writes the items in order, each followed by a space: texts in quotes, emoji as their token, any
// other item as "[img]". An editor with one empty text item gives two quotes and a space, and "hi"
// before an emoji gives "hi" [emo:0101] "" with the empty text that follows the emoji.
std::string Shape(MessageEditCtrl& editor)
{
    std::string shape;
    for (const EditItemPtr& item : editor.Data().items)
    {
        if (auto text = dynamic_cast<MessageEditCtrlTextItem*>(item.get()))
            shape += "\"" + text->GetText().ToStdString(wxConvUTF8) + "\"";
        else if (auto emoji = dynamic_cast<MessageEditCtrlEmojiItem*>(item.get()))
            shape += "[emo:" + emoji->code.ToStdString() + "]";
        else
            shape += "[img]";
        shape += " ";
    }
    return shape;
}

class MessageEditCtrlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxInitAllImageHandlers();
        // Emoji and viewer pictures are read relative to the installation folder.
        wxSetWorkingDirectory(wxString::FromUTF8(TestFolders::ProgramFolder().c_str()));
        // The recorder is put in before the editor exists, so that no call reaches the real input
        // method. The former setter is kept for TearDown.
        previousIme = ReplaceImeCaretSetter(&RecordImeCaret);
        imeCalls.clear();
        frame = new wxFrame(nullptr, wxID_ANY, "edit", wxDefaultPosition, wxSize(400, 300));
        editor = new MessageEditCtrl(frame, wxID_ANY, wxDefaultPosition, wxSize(300, 200));
        // The editor is given the address of a fixture member, which outlives it because the frame
        // is destroyed in TearDown.
        editor->SetMessageParser(&parser);
        editor->Bind(MESSAGE_EDIT_CTRL_CONTENT_CHANGED, [this](wxEvent&) { events.push_back("changed"); });
        editor->Bind(MESSAGE_EDIT_CTRL_ALTERNATIVE_ENTER, [this](wxEvent&) { events.push_back("enter"); });
        editor->Bind(MESSAGE_NOPROCESS_KEYEVENT, [this](MessageNoProcessKeyEvent& e) {
            events.push_back("key " + std::to_string(e.GetKeyCode()));
        });
        frame->Show();
        Pump();
        // Showing the frame may have reported a caret already; tests wait for the list to become
        // non-empty, so it has to start empty.
        imeCalls.clear();
    }

    void TearDown() override
    {
        // Destroy only schedules the frame for deletion, so the editor can still be updated in the
        // Pump that follows. The recorder stays in place until that is done.
        frame->Destroy();
        Pump();
        ReplaceImeCaretSetter(previousIme);
    }

    // Update paints what is invalid at once. Pending events run a second time after Yield because
    // handlers called there may have queued new ones.
    void Pump()
    {
        editor->Update();
        wxTheApp->ProcessPendingEvents();
        wxTheApp->Yield(true);
        wxTheApp->ProcessPendingEvents();
    }

    // Sends only the key-down event, directly to the handler, so neither focus nor a real keyboard
    // is needed. No character event follows it, so Key('B') alone never types a "b"; Type does
    // that.
    void Key(int code, int modifiers = wxMOD_NONE)
    {
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = code;
        event.m_controlDown = (modifiers & wxMOD_CONTROL) != 0;
        event.m_shiftDown = (modifiers & wxMOD_SHIFT) != 0;
        event.SetEventObject(editor);
        editor->GetEventHandler()->ProcessEvent(event);
    }

    void Type(const wxString& text)
    {
        for (wxUniChar c : text)
        {
            wxKeyEvent event(wxEVT_CHAR);
            event.m_uniChar = c;
            // Characters beyond ASCII have no key code and are carried by m_uniChar alone.
            event.m_keyCode = c < 128 ? static_cast<int>(c.GetValue()) : WXK_NONE;
            event.SetEventObject(editor);
            editor->GetEventHandler()->ProcessEvent(event);
        }
    }

    // Pumps first so that queued notifications are counted, then hands the list over and leaves it
    // empty. Tests also call it just to drop the events of their preparation.
    std::vector<std::string> TakeEvents()
    {
        Pump();
        std::vector<std::string> taken;
        taken.swap(events);
        return taken;
    }

    static void PutOnClipboard(wxDataObject* object)
    {
        ASSERT_TRUE(wxTheClipboard->Open());
        // The clipboard takes ownership of the object, which is why callers pass a new one and do
        // not delete it.
        wxTheClipboard->SetData(object);
        wxTheClipboard->Close();
    }

    void DoubleClick(const wxPoint& point)
    {
        wxMouseEvent event(wxEVT_LEFT_DCLICK);
        event.SetPosition(point);
        event.SetEventObject(editor);
        editor->GetEventHandler()->ProcessEvent(event);
    }

    // Where the last paint put the image of the item at `index`.
    wxPoint CentreOfImage(size_t index)
    {
        // The rectangle is set by painting, so a paint has to happen after the last change. An
        // index out of range or an item that is no image throws and fails the test.
        Pump();
        auto& image = dynamic_cast<MessageEditCtrlBitmapItem&>(*editor->Data().items.at(index));
        const wxRect rect = image.imageRect;
        return wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2);
    }

    // Drops text as a drag from a history delivers it: selection data of the history format,
    // fetched by the drop target itself. The data comes from the clipboard, which hands out the
    // same kind of selection data as a drag session.
    wxDragResult DropHistoryText(const wxString& text)
    {
        PutOnClipboard(new MessageHistoryDataObject(text));
        // An empty object is made only to ask for the atom of the history format.
        const GdkAtom format = MessageHistoryDataObject().GetFormat().GetFormatId();
        GtkSelectionData* selection = gtk_clipboard_wait_for_contents(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), format);
        if (!selection)
            return wxDragError;
        auto* target = dynamic_cast<EditDropTarget*>(editor->GetDropTarget());
        // The target only borrows the selection data. It is reset to null before the data is freed
        // so that no pointer to freed memory stays behind.
        target->GTKSetDragData(selection);
        const wxDragResult result = target->OnData(5, 5, wxDragCopy);
        target->GTKSetDragData(nullptr);
        gtk_selection_data_free(selection);
        return result;
    }

    static wxBitmap Picture(int width, int height)
    {
        wxImage image(width, height);
        image.SetRGB(wxRect(0, 0, width, height), 200, 30, 30);
        return wxBitmap(image);
    }

    // Used by the editor through its address, so it must live as long as the editor does.
    EditTestParser parser;
    ImeCaretSetter previousIme = nullptr;
    wxFrame* frame = nullptr;
    MessageEditCtrl* editor = nullptr;
    // Filled by the handlers bound in SetUp, in the order the events arrive.
    std::vector<std::string> events;
};
} // namespace

TEST_F(MessageEditCtrlTest, EnterModesSwapSendAndLineFeed)
{
    struct Case
    {
        MessageEditCtrl::EnterMode mode;
        int modifiers;
        const char* shape;
        std::vector<std::string> events;
    };
    // Control turns each mode into the other. Sending reports "enter" and leaves the text alone; a
    // line feed changes the text and reports "changed".
    const Case cases[] = {
        {MessageEditCtrl::EnterSends, wxMOD_NONE, "\"\" ", {"enter"}},
        {MessageEditCtrl::EnterSends, wxMOD_CONTROL, "\"\n\" ", {"changed"}},
        {MessageEditCtrl::EnterInsertsLineFeed, wxMOD_NONE, "\"\n\" ", {"changed"}},
        {MessageEditCtrl::EnterInsertsLineFeed, wxMOD_CONTROL, "\"\" ", {"enter"}},
    };
    for (const Case& c : cases)
    {
        editor->Data().Reset();
        // Throws away whatever the reset and the previous case have queued, so that only the key
        // below is compared.
        TakeEvents();
        editor->SetEnterMode(c.mode);
        Key(WXK_RETURN, c.modifiers);
        EXPECT_EQ(Shape(*editor), c.shape) << c.mode << "/" << c.modifiers;
        EXPECT_EQ(TakeEvents(), c.events) << c.mode << "/" << c.modifiers;
    }
}

TEST_F(MessageEditCtrlTest, KeysHandedOnOrActedUpon)
{
    Type("ab");
    TakeEvents();
    // With key processing off, the Up key is passed on to the owner as an event and the caret
    // stays behind "ab", at 2.
    editor->SetNeedProcessKey(false);
    Key(WXK_UP);
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{"key " + std::to_string(WXK_UP)});
    EXPECT_EQ(editor->Data().items.front()->caret, 2);

    editor->SetNeedProcessKey(true);
    Key('A', wxMOD_CONTROL);
    Type("x");
    EXPECT_EQ(Shape(*editor), "\"x\" ") << "typing replaces the selection";
    // A control combination the editor has no use for must not type its letter.
    Key('B', wxMOD_CONTROL);
    EXPECT_EQ(Shape(*editor), "\"x\" ");

    editor->Clear();
    TakeEvents();
    Key(WXK_BACK);
    EXPECT_EQ(Shape(*editor), "\"\" ");
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{"changed"}) << "backspace in an empty editor";
}

TEST_F(MessageEditCtrlTest, PasteTakesTheFirstFormatThatFits)
{
    auto records = new MessageEditDataObject;
    records->AppendString("rec", MessageEditDataObject::TextRecord);
    // The composite owns both objects. The editor's own records are offered beside plain text, and
    // the paste must take "rec" and not "plain".
    auto both = new wxDataObjectComposite;
    both->Add(records, true);
    both->Add(new wxTextDataObject("plain"));
    PutOnClipboard(both);
    editor->Paste();
    EXPECT_EQ(Shape(*editor), "\"rec\" ");

    editor->Clear();
    // History text goes through the parser, so the token comes out as an emoji item and not as ten
    // characters.
    PutOnClipboard(new MessageHistoryDataObject("hi[emo:0101]"));
    editor->Paste();
    EXPECT_EQ(Shape(*editor), "\"hi\" [emo:0101] \"\" ");

    editor->Clear();
    // Without mixed display a picture cannot be inserted, so the paste leaves the editor empty
    // although HasPasteData still says yes.
    editor->SetMixDisplay(false);
    PutOnClipboard(new wxBitmapDataObject(Picture(20, 10)));
    EXPECT_TRUE(editor->HasPasteData()) << "the paste item stays enabled";
    editor->Paste();
    EXPECT_EQ(Shape(*editor), "\"\" ");
}

TEST_F(MessageEditCtrlTest, TextOfferedOnlyAsUtf8IsPastedWhole)
{
    const std::string text = "今天下午四点前下单，当天发货。";
    PutOnClipboard(new EditTestUtf8OnlyText(text));
    EXPECT_TRUE(editor->HasPasteData()) << "the paste item is enabled";
    editor->Paste();
    EXPECT_EQ(Shape(*editor), "\"" + text + "\" ");

    // Clearing the editor leaves the clipboard as it was, so the same text can be pasted again in
    // the other mode.
    editor->Clear();
    editor->SetMixDisplay(false);
    editor->Paste();
    EXPECT_EQ(Shape(*editor), "\"" + text + "\" ") << "a text-only editor takes it too";
}

// A paste of many parts is one change for the owner, and its insertions count what they add:
// the character limit stops it where it stops typing, also after it replaced a selection.
TEST_F(MessageEditCtrlTest, APasteIsOneChangeAndKeepsCountWhileItInserts)
{
    struct Case
    {
        const char* what;
        const char* typed;
        bool selectFirst;
        unsigned int limit;
        std::string shape;
        unsigned int count;
    };
    // An emoji counts as the ten characters of its token. Over the selection, "xy" and one emoji
    // make 2 + 10 = 12, just the limit; without a limit it is 2 + 5 * 10 = 52.
    const Case cases[] = {
        // "xy" and every emoji after it (4 + 6 characters each) up to 34 of 40.
        {"after typed text", "ab", false, 40, "\"abxy\" [emo:0101] \"\" [emo:0101] \"\" [emo:0101] \"\" ", 34},
        // The selection goes first; what it held no longer counts against the limit.
        {"over a selection", "abcdefgh", true, 12, "\"xy\" [emo:0101] \"\" ", 12},
        {"without a limit", "", false, MessageEditCtrlData::Unlimited,
         "\"xy\" [emo:0101] \"\" [emo:0101] \"\" [emo:0101] \"\" [emo:0101] \"\" [emo:0101] \"\" ", 52},
    };
    for (const Case& c : cases)
    {
        editor->Clear();
        editor->SetCharLimits(c.limit);
        Type(c.typed);
        if (c.selectFirst)
            Key('A', wxMOD_CONTROL);
        // Drops the events of clearing, typing and selecting, so that the single "changed" below
        // can only come from the paste.
        TakeEvents();
        auto* records = new MessageEditDataObject;
        records->AppendString("xy", MessageEditDataObject::TextRecord);
        for (int i = 0; i < 5; ++i)
            records->AppendString("0101", MessageEditDataObject::EmojiRecord);
        PutOnClipboard(records);
        editor->Paste();
        EXPECT_EQ(TakeEvents(), std::vector<std::string>{"changed"}) << c.what;
        EXPECT_EQ(Shape(*editor), c.shape) << c.what;
        EXPECT_EQ(editor->GetCharCount(), c.count) << c.what;
        Type("z");
        // At 34 of 40 the "z" still fits and makes 35; at 12 of 12 it is refused and the count
        // stays.
        EXPECT_EQ(editor->GetCharCount(), c.count + (c.count < c.limit ? 1 : 0)) << c.what << ": typing after it";
    }

    editor->Clear();
    editor->SetCharLimits(MessageEditCtrlData::Unlimited);
    TakeEvents();
    PutOnClipboard(new MessageHistoryDataObject("hi[emo:0101]there[emo:0101]"));
    editor->Paste();
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{"changed"}) << "history text";
}

// Emoji inserted one call at a time, as a phrase puts them in, are one change that shows with
// their one re-layout; what comes between two of them lands where the caret stood.
TEST_F(MessageEditCtrlTest, EmojiInsertedOneByOneAreOneChangeWithTheirRelayout)
{
    struct Case
    {
        const char* what;
        const char* typedFirst;
        bool selectFirst;
        unsigned int limit;
        const char* typedBetween;
        std::string shape;
        unsigned int count;
        size_t changes;
    };
    const std::string emoji = "[emo:0101] ";
    // Three emoji make 30 characters in one change. With a typed "a" there are 31 in three
    // changes: the first two emoji, the letter, the last emoji. With a limit of 25 the third emoji
    // would reach 30, so two stay and count 20.
    const Case cases[] = {
        {"in a row", "", false, MessageEditCtrlData::Unlimited, "",
         "\"\" " + emoji + "\"\" " + emoji + "\"\" " + emoji + "\"\" ", 30, 1},
        {"a key between", "", false, MessageEditCtrlData::Unlimited, "a",
         "\"\" " + emoji + "\"\" " + emoji + "\"a\" " + emoji + "\"\" ", 31, 3},
        // The selection goes with the first; the limit counts what the run put in.
        {"over a selection, up to the limit", "abcdef", true, 25, "",
         "\"\" " + emoji + "\"\" " + emoji + "\"\" ", 20, 1},
    };
    for (const Case& c : cases)
    {
        editor->Clear();
        editor->SetCharLimits(c.limit);
        Type(c.typedFirst);
        if (c.selectFirst)
            Key('A', wxMOD_CONTROL);
        TakeEvents();
        editor->ReplaceWithEmoji("0101", true);
        editor->ReplaceWithEmoji("0101", true);
        Type(c.typedBetween);
        editor->ReplaceWithEmoji("0101", true);
        // Asked before anything is pumped, so the count has to be right while the re-layout is
        // still waiting. It is asked again below, once TakeEvents has let it run.
        EXPECT_EQ(editor->GetCharCount(), c.count) << c.what << ", before the re-layout";
        EXPECT_EQ(TakeEvents().size(), c.changes) << c.what;
        EXPECT_EQ(Shape(*editor), c.shape) << c.what;
        EXPECT_EQ(editor->GetCharCount(), c.count) << c.what;
        Type("z");
        EXPECT_EQ(editor->GetCharCount(), c.count + (c.count < c.limit ? 1 : 0)) << c.what << ": typing after it";
    }
}

TEST_F(MessageEditCtrlTest, HistoryTextPastedOrDroppedInsertsTheSameParts)
{
    struct Case
    {
        const char* text;
        const char* shape;
    };
    // The complex token becomes plain text and joins its neighbours, so "a[cx:7]b" ends as one
    // text item and not three.
    const Case cases[] = {
        {"hi[emo:0101]", "\"hi\" [emo:0101] \"\" "},
        {"a[cx:7]b", "\"a[cx:7]b\" "},
    };
    for (const Case& c : cases)
    {
        editor->Clear();
        PutOnClipboard(new MessageHistoryDataObject(c.text));
        editor->Paste();
        EXPECT_EQ(Shape(*editor), c.shape) << "pasted " << c.text;

        editor->Clear();
        // Empties the list so that an event seen after the drop can only be the drop's own.
        TakeEvents();
        EXPECT_EQ(DropHistoryText(c.text), wxDragCopy) << c.text;
        EXPECT_EQ(Shape(*editor), c.shape) << "dropped " << c.text;
        EXPECT_FALSE(TakeEvents().empty()) << "a drop changes the content like any insertion";
    }
}

TEST_F(MessageEditCtrlTest, CopyKeepsTheClipboardWithoutSelectionAndCarriesMixedContent)
{
    PutOnClipboard(new wxTextDataObject("kept"));
    Type("x");
    // Nothing is selected here, so the copy must not replace "kept" with empty data.
    Key('C', wxMOD_CONTROL);
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTextDataObject text;
    EXPECT_TRUE(wxTheClipboard->GetData(text));
    wxTheClipboard->Close();
    EXPECT_EQ(text.GetText(), "kept");

    editor->Clear();
    Type(wxString::FromUTF8("你好"));
    editor->ReplaceWithEmoji("0101", false);
    editor->ReplaceWithMemoryBitmap(Picture(30, 20), true);
    Key('A', wxMOD_CONTROL);
    Key('C', wxMOD_CONTROL);

    // A child of the same frame, so it is destroyed along with it. It has no message parser, and
    // text, emoji and image must still arrive as separate items.
    auto other = new MessageEditCtrl(frame, wxID_ANY, wxPoint(0, 210), wxSize(300, 80));
    other->Paste();
    std::string shape;
    std::swap(editor, other);
    shape = Shape(*editor);
    std::swap(editor, other);
    EXPECT_EQ(shape, std::string("\"") + "你好" + "\" [emo:0101] \"\" [img] \"\" ");
}

TEST_F(MessageEditCtrlTest, InputMethodFollowsTheCaret)
{
    Type("abc");
    // The 50 ms check runs from the timer; wait for it with a time-out.
    for (int i = 0; i < 100 && imeCalls.empty(); ++i)
    {
        wxMilliSleep(5);
        Pump();
    }
    ASSERT_FALSE(imeCalls.empty());
    const int afterTyping = imeCalls.back().x;
    EXPECT_GT(afterTyping, 5);

    imeCalls.clear();
    wxMouseEvent down(wxEVT_LEFT_DOWN);
    down.SetPosition(wxPoint(5, 10));
    editor->GetEventHandler()->ProcessEvent(down);
    Pump();
    wxMouseEvent up(wxEVT_LEFT_UP);
    up.SetPosition(wxPoint(5, 10));
    editor->GetEventHandler()->ProcessEvent(up);
    // No waiting loop here: the click has to report the caret by the time the button is released.
    ASSERT_FALSE(imeCalls.empty());
    EXPECT_LT(imeCalls.back().x, afterTyping) << "the click moved the caret to the start";

    imeCalls.clear();
    editor->MoveCaretToTail();
    for (int i = 0; i < 100 && imeCalls.empty(); ++i)
    {
        wxMilliSleep(5);
        Pump();
    }
    ASSERT_FALSE(imeCalls.empty());
    // The tail is the place the caret had after typing "abc", so the same x has to come back.
    EXPECT_EQ(imeCalls.back().x, afterTyping);
}

TEST_F(MessageEditCtrlTest, PastedBitmapTravelsTheWholeSendPath)
{
    const wxString folder = wxFileName::CreateTempFileName("edit-send");
    // CreateTempFileName makes a file to reserve the name; it has to go before a folder can take
    // that name.
    wxRemoveFile(folder);
    ASSERT_TRUE(wxFileName::Mkdir(folder));
    // Sends temporary files to this folder, which lets the test tell where the saved image went
    // and remove it all at the end.
    wxSetEnv("TMPDIR", folder);

    PutOnClipboard(new wxBitmapDataObject(Picture(40, 30)));
    editor->Paste();
    MessageEditContent content = editor->GetContent();
    EXPECT_EQ(content.GetAsMessageText(), "") << "a memory image says nothing before it is saved";
    ASSERT_TRUE(content.SaveMemoryImagesToFiles());
    const std::vector<wxString> files = content.GetLocalFiles();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(files[0].StartsWith(folder));
    EXPECT_TRUE(wxFileName::FileExists(files[0]));
    // The image is known by its new name from here on, so the remote name below is looked up with
    // "copy-1" and not with the saved path.
    content.UpdateLocalFileName(files[0], "copy-1");
    EXPECT_EQ(content.SetCorrespondingRemote("copy-1", "r1.png"), 0u);
    EXPECT_TRUE(content.GetAsMessageText().EndsWith("[img:r1.png]"));

    // An image that cannot be written stays a memory image, and the save says so.
    editor->Clear();
    // A null bitmap has no pixels to write, which makes the save fail without touching the file
    // system.
    editor->ReplaceWithMemoryBitmap(wxNullBitmap, true);
    MessageEditContent unsaved = editor->GetContent();
    EXPECT_FALSE(unsaved.SaveMemoryImagesToFiles());
    unsaved.MoveFirst();
    bool memoryImageKept = false;
    // The image stands among text items, so the whole content is walked and one hit is enough.
    while (unsaved.MoveNext())
        memoryImageKept = memoryImageKept || unsaved.IsMemoryImage();
    EXPECT_TRUE(memoryImageKept);
    wxUnsetEnv("TMPDIR");
    wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
}

TEST_F(MessageEditCtrlTest, DoubleClickedImagesOpenTheOneViewer)
{
    BitmapViewDialog* viewer = BitmapViewDialog::Instance();
    // The viewer is shared by the whole process and may have been left open; hidden first, it can
    // be shown only by the double clicks of this test.
    viewer->Hide();
    Type("ab");
    editor->ReplaceWithMemoryBitmap(Picture(300, 150), true);
    ASSERT_EQ(Shape(*editor), "\"ab\" [img] \"\" ");

    DoubleClick(wxPoint(8, 8));
    EXPECT_FALSE(viewer->IsShown()) << "a double click on text opens nothing";

    DoubleClick(CentreOfImage(1));
    EXPECT_EQ(BitmapViewDialog::Instance(), viewer);
    EXPECT_TRUE(viewer->IsShown());
    EXPECT_FALSE(viewer->IsAnimation());
    EXPECT_EQ(viewer->GetZoom().GetImageSize(), wxSize(300, 150)) << "the full image, not the shown one";

    // A second double click, on an animation this time, reuses the same window.
    const TestGifColour palette[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {0, 0, 0}};
    // One palette index for each of the 8 x 6 = 48 pixels.
    const std::vector<uint8_t> pixels(48, 1);
    const std::string gif = MakeTestGif(8, 6, palette, {{0, 0, 8, 6, 10, 0, -1, pixels}, {0, 0, 8, 6, 10, 0, -1, pixels}});
    const wxString path = wxString::FromUTF8(TestFolders::Temp().c_str()) + "/moving.gif";
    {
        // The inner block closes the file, so that all bytes are written before the editor reads
        // it.
        wxFFile file(path, "wb");
        ASSERT_TRUE(file.Write(gif.data(), gif.size()) == gif.size());
    }
    editor->MoveCaretToTail();
    editor->ReplaceWithLocalBitmaps(wxArrayString(1, &path));
    ASSERT_EQ(Shape(*editor), "\"ab\" [img] \"\" [img] \"\" ");
    viewer->Hide();
    // Items 0, 2 and 4 are texts, so the animation is item 3.
    DoubleClick(CentreOfImage(3));
    EXPECT_EQ(BitmapViewDialog::Instance(), viewer);
    EXPECT_TRUE(viewer->IsShown());
    EXPECT_TRUE(viewer->IsAnimation());
    EXPECT_EQ(viewer->GetZoom().GetImageSize(), wxSize(8, 6));
    viewer->Hide();
}

// Draws the content at three scroll offsets into a bitmap and looks for text in each third of the
// 90 pixel high view. Forty lines of dense letters are meant to fill the view at each offset, so a
// band without dark pixels means lines were left out.
TEST_F(MessageEditCtrlTest, APaintShowsTheTextWhereverTheContentIsScrolled)
{
    wxString text;
    for (int line = 0; line < 40; ++line)
        text += "HHHHHHHHHH\n";
    editor->AddText(text);
    const wxSize size(200, 90);
    for (int offset : {0, -150, -400})
    {
        wxBitmap bitmap(size);
        {
            // The dc lives in a block of its own because the bitmap has to be released from it
            // before it is converted to an image.
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            LayoutDc layout(dc);
            editor->Data().Draw(layout, size.x, offset, false);
        }
        const wxImage image = bitmap.ConvertToImage();
        for (int band = 0; band < 3; ++band)
        {
            int dark = 0;
            for (int y = band * 30; y < band * 30 + 30; ++y)
                for (int x = 0; x < size.x; ++x)
                    dark += image.GetRed(x, y) < 128 ? 1 : 0;
            EXPECT_GT(dark, 0) << "offset " << offset << ", band " << band;
        }
    }
}

namespace
{
wxString EditTempPath(const std::string& name)
{
    return wxString::FromUTF8((TestFolders::Temp() + "/" + name).c_str());
}

// Returns nothing because the ASSERT macros can only be used in void functions. The file is closed
// on return, so callers can hand the path on at once.
void WriteEditFile(const wxString& path, const std::string& bytes)
{
    wxFFile file(path, "wb");
    ASSERT_TRUE(file.IsOpened());
    ASSERT_EQ(file.Write(bytes.data(), bytes.size()), bytes.size());
}
}

TEST_F(MessageEditCtrlTest, RecordsNamingWhatIsNoPictureFileAreSkippedAndThePasteGoesOn)
{
    const wxString fifo = EditTempPath("fifo.png");
    // Opening a pipe for reading blocks until somebody writes to it, so a paste that tried would
    // hang the test.
    ASSERT_EQ(mkfifo(fifo.fn_str(), 0600), 0);
    const wxString folder = EditTempPath("folder.png");
    ASSERT_TRUE(wxFileName::Mkdir(folder));
    const wxString zero = EditTempPath("zero.png");
    // Reading /dev/zero never reaches an end, so a link with a picture's name must be refused
    // before its content is read.
    ASSERT_EQ(symlink("/dev/zero", zero.fn_str()), 0);
    const wxString huge = EditTempPath("huge.png");
    WriteEditFile(huge, MakeTestPng(10000, 6000)); // 60 megapixels
    const wxString text = EditTempPath("notes.txt");
    // The content is the same valid picture as in fine.png, so only the file name can be the
    // reason to skip it.
    WriteEditFile(text, MakeTestPng(4, 4));
    const wxString fine = EditTempPath("fine.png");
    WriteEditFile(fine, MakeTestPng(4, 4));

    for (const wxString& path : {fifo, folder, zero, huge, text})
    {
        editor->Clear();
        auto records = new MessageEditDataObject;
        records->AppendString(path, MessageEditDataObject::LocalImageRecord);
        records->AppendString("after", MessageEditDataObject::TextRecord);
        PutOnClipboard(records);
        editor->Paste();
        EXPECT_EQ(Shape(*editor), "\"after\" ") << path;
    }
    editor->Clear();
    auto records = new MessageEditDataObject;
    records->AppendString(fine, MessageEditDataObject::LocalImageRecord);
    PutOnClipboard(records);
    editor->Paste();
    EXPECT_EQ(Shape(*editor), "\"\" [img] \"\" ") << "a picture file of its own is taken";
}

TEST_F(MessageEditCtrlTest, PicturesAboveFiftyMegapixelsAreRefusedLikeUnreadableOnes)
{
    const wxString huge = EditTempPath("huge.png");
    // 10000 x 6000 makes 60 million pixels, ten million above the limit.
    WriteEditFile(huge, MakeTestPng(10000, 6000));
    TakeEvents();
    editor->ReplaceWithLocalBitmaps(wxArrayString(1, &huge));
    EXPECT_EQ(Shape(*editor), "\"\" ");
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{"changed"}) << "the failure path still reports a change";

    // A record carrying the picture itself is read by its header first, too.
    const std::string png = MakeTestPng(10000, 6000);
    // The record is built by hand: a type byte, the length in four bytes with the lowest first,
    // then the payload. A length of 300 would be written as 44, 1, 0, 0.
    std::vector<unsigned char> bytes = {MessageEditDataObject::ImageRecord};
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<unsigned char>(png.size() >> (8 * i)));
    bytes.insert(bytes.end(), png.begin(), png.end());
    auto records = new MessageEditDataObject;
    records->SetData(bytes.size(), bytes.data());
    PutOnClipboard(records);
    editor->Paste();
    EXPECT_EQ(Shape(*editor), "\"\" ");
}

TEST_F(MessageEditCtrlTest, AManyFrameGifIsDecodedOnceAndShowsItsFirstFiveHundredFrames)
{
    const TestGifColour palette[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {0, 0, 0}};
    std::vector<TestGifFrame> frames;
    // Frames of four pixels keep 2000 of them cheap, and the palette index changes from frame to
    // frame.
    for (int frame = 0; frame < 2000; ++frame)
        frames.push_back({0, 0, 2, 2, 1, 1, -1, std::vector<uint8_t>(4, static_cast<uint8_t>(frame % 4))});
    const wxString path = EditTempPath("long.gif");
    WriteEditFile(path, MakeTestGif(2, 2, palette, frames));
    // The counter runs on for the whole process, so only the difference tells what this test
    // decoded.
    const unsigned long decodesBefore = GifAnimationLoader::DecodeCount();
    // Silences log messages until the end of the test.
    wxLogNull quiet;

    editor->ReplaceWithLocalBitmaps(wxArrayString(1, &path));
    ASSERT_EQ(Shape(*editor), "\"\" [img] \"\" ");
    EXPECT_EQ(GifAnimationLoader::DecodeCount(), decodesBefore + 1);
    auto& image = dynamic_cast<MessageEditCtrlBitmapItem&>(*editor->Data().items.at(1));
    ASSERT_TRUE(image.IsAnimation());
    wxAnimation animation;
    std::vector<int> delays;
    image.GetAnimation(animation, delays);
    EXPECT_EQ(animation.GetFrameCount(), 500u);
    // The delays must be cut along with the frames, so that each frame kept has exactly one.
    EXPECT_EQ(delays.size(), 500u);
}

TEST_F(MessageEditCtrlTest, ALocalPictureIsKeptAtItsShownSizeAndViewedFromItsFile)
{
    const wxString path = EditTempPath("wide.png");
    WriteEditFile(path, MakeTestPng(400, 200));
    editor->ReplaceWithLocalBitmaps(wxArrayString(1, &path));
    ASSERT_EQ(Shape(*editor), "\"\" [img] \"\" ");
    auto& image = dynamic_cast<MessageEditCtrlBitmapItem&>(*editor->Data().items.at(1));
    // 400 x 200 is halved for display, which keeps its proportions.
    EXPECT_EQ(image.displayBitmap.GetSize(), wxSize(200, 100));
    EXPECT_FALSE(image.fullBitmap.IsOk()) << "no second decoded copy at full size";
    // The stored full bitmap is empty, yet the full size comes back, so it is obtained on request.
    EXPECT_EQ(image.GetFullBitmap().GetSize(), wxSize(400, 200));
    // The content names the original path, not a copy made for the editor.
    EXPECT_EQ(editor->GetContent().GetLocalFiles(), std::vector<wxString>{path});
}

TEST_F(MessageEditCtrlTest, CodePointsUtf8CannotCarryBecomeReplacementCharacters)
{
    wxString text = "a";
    // One above the last valid code point, 0x10FFFF. The 0xD800 below is a surrogate, which UTF-8
    // does not allow either.
    text += wxUniChar(0x110000);
    text += wxString::FromUTF8("中");
    text += wxUniChar(0xD800);
    text += "z";
    editor->AddText(text);
    const wxString sent = editor->GetContent().GetAsMessageText();
    // EF BF BD is the UTF-8 form of U+FFFD, so each bad code point becomes exactly one character
    // and its neighbours stay.
    EXPECT_EQ(sent, wxString::FromUTF8("a\xEF\xBF\xBD中\xEF\xBF\xBDz"));
    // FromUTF8 gives an empty string for invalid bytes, so equality shows that the encoded form is
    // valid.
    EXPECT_EQ(wxString::FromUTF8(sent.utf8_str()), sent) << "the message text survives its UTF-8 form";
}
