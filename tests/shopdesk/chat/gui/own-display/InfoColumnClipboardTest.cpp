// The order page's "CopyOrder" on a display of its own, whose clipboard no other test touches.
#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include "../InfoColumnFixture.h"
#include "OrderPage.h"

namespace
{
// An empty string stands for a clipboard that could not be opened as well as for one without text,
// so a caller can simply poll again.
wxString CopiedText()
{
    wxClipboardLocker locker;
    wxTextDataObject text;
    if (!locker || !wxTheClipboard->GetData(text))
        return wxString();
    return text.GetText();
}
}

TEST_F(InfoColumnTest, ACopiedOrderIdReachesTheClipboardAndAnEmptyOneLeavesIt)
{
    ClickTab(2);
    ASSERT_TRUE(WaitFor([&] { return column->IsOrderPageLoaded(); }));
    WebPage& page = column->GetOrderPage();
    PageValue(page, "document.title = 'ImProtocol:CopyOrder?OrderId=1'");
    ASSERT_TRUE(WaitFor([&] { return CopiedText() == "1"; }));
    PageValue(page, "document.title = 'ImProtocol:CopyOrder?OrderId='");
    PageValue(page, "document.title = 'ImProtocol:OrderPageLoaded?again'");
    // The second report request serves as a marker: it answers the message sent after the empty
    // copy, so the clipboard is compared only once that copy has had its turn.
    ASSERT_TRUE(WaitFor([&] { return RequestCount(OrderPage::InitReport) == 2; }));
    EXPECT_EQ(CopiedText(), "1");
}
