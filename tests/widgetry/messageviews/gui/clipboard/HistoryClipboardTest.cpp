/*
 * Puts history text on the real system clipboard in its own format and reads it back, then checks
 * what the drop target will accept. The first test offers the history object together with a plain
 * text object and expects the text back unchanged, emoji code included. The second leaves the
 * clipboard alone and questions the target's data object directly.
 */
#include "EditDropTarget.h"
#include "MessageHistoryDataObject.h"
#include "WidgetryTexts.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include <gtest/gtest.h>

TEST(HistoryClipboardTest, ChineseTextRoundTripsThroughTheRealClipboard)
{
    const wxString text = wxString::FromUTF8("你好[emo:0101]");
    ASSERT_TRUE(wxTheClipboard->Open());
    // SetData hands the composite to the clipboard, which deletes it, and the composite owns the
    // two objects added to it, so the test frees neither.
    auto* both = new wxDataObjectComposite;
    both->Add(new MessageHistoryDataObject(text), true);
    both->Add(new wxTextDataObject("plain"));
    ASSERT_TRUE(wxTheClipboard->SetData(both));
    wxTheClipboard->Close();

    ASSERT_TRUE(wxTheClipboard->Open());
    EXPECT_TRUE(wxTheClipboard->IsSupported(wxDataFormat(WidgetryTexts::HistoryClipboardFormat)));
    MessageHistoryDataObject pasted;
    EXPECT_TRUE(wxTheClipboard->GetData(pasted));
    wxTheClipboard->Clear();
    wxTheClipboard->Close();
    EXPECT_EQ(pasted.GetText(), text);
}

TEST(HistoryClipboardTest, DropTargetTakesOnlyTheHistoryFormat)
{
    wxString added;
    EditDropTarget target([&added](const wxString& text) { added = text; });
    const wxDataObject* data = target.GetDataObject();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->IsSupported(wxDataFormat(WidgetryTexts::HistoryClipboardFormat), wxDataObject::Set));
    for (const wxDataFormat& refused : {wxDataFormat(wxDF_TEXT), wxDataFormat(wxDF_UNICODETEXT),
                                        wxDataFormat(wxDF_FILENAME), wxDataFormat(wxDF_BITMAP)})
        EXPECT_FALSE(data->IsSupported(refused, wxDataObject::Set)) << refused.GetId();

    // Outside a drag session there is nothing to fetch: the drop is refused and inserts nothing.
    EXPECT_EQ(target.OnData(0, 0, wxDragCopy), wxDragNone);
    EXPECT_TRUE(added.empty());
}
