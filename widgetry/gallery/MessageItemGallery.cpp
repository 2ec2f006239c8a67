// History entries: chat messages of both sides, send states, system, cancel and history lines,
// a product card and a selected span, drawn one below the other as the history view will.
#include "GalleryPictures.h"
#include "GalleryRegistry.h"
#include "IMessageItemTableTd.h"
#include "MessageItem.h"
#include "MessageItemBitmapPart.h"
#include "MessageItemTablePart.h"
#include "MessageItemTextPart.h"
#include "MessageItemWebAddressPart.h"
#include "ThemeProvider.h"

#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/window.h>

#include <functional>
#include <memory>
#include <vector>

namespace
{
constexpr int HistoryGalleryTopMargin = 5;

// Red rises from left to right, blue falls from top to bottom and green stays at 150, so scaling
// or cropping shows in the result. The product is formed before the division to keep the integer
// steps: with width 120, x = 60 gives 90 + 60 * 120 / 120 = 150, while 120 / width taken first
// would be 0 for a width of 600.
wxBitmap HistoryGalleryPicture(int width, int height)
{
    wxImage image(width, height);
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            image.SetRGB(x, y, 90 + x * 120 / width, 150, 200 - y * 100 / height);
    return wxBitmap(image);
}

// Owns its entries and one set of drawing arguments that painting and selecting share. The fill
// callback adds entries while the view is being constructed; they get their places only when
// OnPaint draws them, so work that needs positions, such as SelectSpan, has to force a paint
// first.
class GalleryHistoryView : public wxWindow
{
public:
    using Fill = std::function<void(GalleryHistoryView&)>;

    // The callback is called here and not stored, so a temporary lambda may be passed. It runs in
    // the body, when every member, including the still empty list of entries, already exists.
    GalleryHistoryView(wxWindow* parent, const Fill& fill)
        : wxWindow(parent, wxID_ANY), measuringDc(), layout(measuringDc),
          args(MessageHistoryWindowDrawingArgs::WithTheme(layout, wxFont(wxFontInfo(10).FaceName("Sans"))))
    {
        // wxAutoBufferedPaintDC in OnPaint requires this style; the paint handler then has to
        // clear the background itself.
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        SetBackgroundColour(wxColour(245, 245, 245));
        args.historyLineColour = wxColour(160, 160, 160);
        args.systemMessageBackColour = wxColour(230, 230, 230);
        args.bitmapMaxSize = wxSize(120, 80);
        wxAnimation sending;
        std::vector<int> delays;
        // If the theme has no such animation, the sending animation stays as WithTheme left it.
        if (ThemeProvider::Instance()->GetAnimation(SendingAnimationId, sending, delays))
        {
            args.sendingAnimation.SetAnimation(sending, delays);
            args.sendingAnimation.FitToSize(wxSize(14, 14));
        }
        // System entries draw their parts with the default arguments.
        args.defaultItemArgs = ArgsFor(wxColour(255, 255, 255), wxColour(60, 60, 60));
        // The keys are the kind values that AddChat hands to its entries, so a new kind needs its
        // own line here to get its own colours.
        args.itemArgsByKind[Buyer] = ArgsFor(wxColour(255, 255, 255), wxColour(0, 120, 60));
        args.itemArgsByKind[Merchant] = ArgsFor(wxColour(207, 236, 255), wxColour(0, 100, 200));
        fill(*this);
        Bind(wxEVT_PAINT, &GalleryHistoryView::OnPaint, this);
    }

    static constexpr ThemeAnimation SendingAnimationId = ThemeAnimation::MessageSending;
    static constexpr int Buyer = 1;
    static constexpr int Merchant = 2;

    // Takes ownership. The reference stays valid while further entries are added, because a
    // growing vector moves only the pointers and not the entries they point to.
    MessageItem& Add(std::unique_ptr<MessageItem> item)
    {
        items.push_back(std::move(item));
        return *items.back();
    }

    MessageItem& AddChat(int kind, const wxString& name)
    {
        // Numbers follow the count of entries: the first gets 0 + 1 = 1, the next 2. They stay
        // unique as long as entries are only appended and no other numbers are mixed in through
        // Add. The time is fixed, so the drawn text does not change from run to run.
        auto item = std::make_unique<MessageItem>(static_cast<long>(items.size() + 1), MessageItem::CHAT_MESSAGE,
                                                  wxDateTime(14, wxDateTime::Dec, 2026, 9, 30, 5), kind, name);
        // The side follows from the kind alone: Merchant entries are one's own, the others belong
        // to the other party.
        item->SetIsMe(kind == Merchant);
        return Add(std::move(item));
    }

    // Selects as a drag from `from` to `to` would, after the entries were laid out.
    void SelectSpan(const wxPoint& from, const wxPoint& to)
    {
        // Carries out a pending paint at once, since it is OnPaint that draws the entries and
        // fills in the client height and visible range in args, which Select receives below.
        Update();
        wxClientDC dc(this);
        LayoutDc selecting(dc);
        // Every entry gets the same two points in client coordinates; there is no search here for
        // the entries between them.
        for (auto& item : items)
            item->Select(from, to, selecting, args);
        // Refresh only marks the window as dirty. Update paints it before this method returns, so
        // the selection is visible to whatever follows.
        Refresh();
        Update();
    }

private:
    // Uses the layout member for the font setters, so it may be called only once that member is
    // constructed, as in the constructor's body.
    MessageItemDrawingArgs ArgsFor(const wxColour& bubble, const wxColour& name)
    {
        MessageItemDrawingArgs a(layout);
        a.SetNameFont(wxFont(wxFontInfo(9).FaceName("Sans")), layout);
        a.SetTimeFont(wxFont(wxFontInfo(9).FaceName("Sans")), layout);
        a.SetLinkFont(wxFont(wxFontInfo(9).FaceName("Sans")), layout);
        a.SetContentFont(wxFont(wxFontInfo(10).FaceName("Sans")), layout);
        a.nameColour = name;
        a.timeColour = wxColour(150, 150, 150);
        a.contentColour = wxColour(40, 40, 40);
        a.highlightColour = wxColour(255, 235, 120);
        // Both bubble fields get the same colour, so the colour depends on the entry's kind and
        // not on which side it is drawn.
        a.othersBubbleColour = bubble;
        a.ownBubbleColour = bubble;
        a.arrowWidth = 6;
        a.arrowHeight = 8;
        // The disc takes the name's colour, which makes the avatars of the two kinds differ as
        // their names do.
        a.avatar = GalleryPictures::Disc(28, name);
        a.sendFailedIcon = ThemeProvider::Instance()->GetBitmap(ThemeBitmap::SendFailed);
        return a;
    }

    // The vertical position is handed from entry to entry: Draw receives the top and returns where
    // the next entry starts. The order in the vector is therefore the order on screen, and a wrong
    // height in one entry shifts all those after it.
    void OnPaint(wxPaintEvent&)
    {
        wxAutoBufferedPaintDC dc(this);
        dc.SetBackground(wxBrush(GetBackgroundColour()));
        dc.Clear();
        LayoutDc painting(dc);
        // Read again on each paint, so a resized window is followed. The visible range is the
        // whole client area because this view does not scroll.
        args.clientHeight = GetClientSize().GetHeight();
        args.visibleTop = 0;
        args.visibleBottom = args.clientHeight;
        // The history window's own top margin, so the first entry does not touch the edge.
        int y = HistoryGalleryTopMargin;
        for (auto& item : items)
            y = item->Draw(painting, GetClientSize().GetWidth(), y, args);
    }

    // The order of these members matters: layout is built on measuringDc and args on layout, and
    // C++ initialises members in order of declaration. Moving args up would hand it an
    // unconstructed layout.
    wxMemoryDC measuringDc;
    LayoutDc layout;
    MessageHistoryWindowDrawingArgs args;
    std::vector<std::unique_ptr<MessageItem>> items;
};

const wxSize HistoryGalleryShotSize(420, 320);

// The parent owns the new window, as usual in wxWidgets, so the caller does not delete it.
wxWindow* BuildHistoryGallery(wxWindow* parent, const GalleryHistoryView::Fill& fill)
{
    return new GalleryHistoryView(parent, fill);
}

const GalleryShotRegistration historyBuyerMessage({
    "messageitem", "buyer", HistoryGalleryShotSize,
    [](wxWindow* parent) {
        return BuildHistoryGallery(parent, [](GalleryHistoryView& view) {
            MessageItem& item = view.AddChat(GalleryHistoryView::Buyer, wxString::FromUTF8("买家小王"));
            item.AppendText(wxString::FromUTF8("你好，请问这件衣服有L码吗？我想今天下单，明天能发货吗"), false);
            item.AppendEmoji("0101");
            // The leading line break starts the order caption on a new line within the same entry,
            // and the link appended next follows that caption.
            item.AppendText(wxString::FromUTF8("\n订单详情："), false);
            item.AppendWebAddress("https://shop.example.invalid/item/12345");
            MessageItem& picture = view.AddChat(GalleryHistoryView::Buyer, wxString::FromUTF8("买家小王"));
            // Both pictures have the ratio 3:2, and the smaller one is exactly as large as
            // args.bitmapMaxSize.
            picture.AppendBitmap("photo.jpg", HistoryGalleryPicture(120, 80), HistoryGalleryPicture(600, 400));
        });
    },
    {}});

const GalleryShotRegistration historySendStates({
    "messageitem", "own-send-states", wxSize(420, 420),
    [](wxWindow* parent) {
        return BuildHistoryGallery(parent, [](GalleryHistoryView& view) {
            const char* const texts[] = {"无状态 none", "发送中 sending", "发送失败 failed", "已发送 sent"};
            // Runs parallel to texts: entry i shows texts[i] in states[i], so both arrays must
            // keep the same order and the loop's bound of 4 must match their length.
            const MessageItem::SENDTYPE states[] = {MessageItem::SEND_NONE, MessageItem::SEND_SENDING,
                                                    MessageItem::SEND_FAILED, MessageItem::SEND_SENT};
            for (int i = 0; i < 4; ++i)
            {
                MessageItem& item = view.AddChat(GalleryHistoryView::Merchant, wxString::FromUTF8("客服小美"));
                item.AppendText(wxString::FromUTF8(texts[i]), false);
                item.SetSendType(states[i]);
            }
        });
    },
    {}});

const GalleryShotRegistration historySystemLines({
    "messageitem", "system-cancel-history-lines", HistoryGalleryShotSize,
    [](wxWindow* parent) {
        return BuildHistoryGallery(parent, [](GalleryHistoryView& view) {
            const wxDateTime when(14, wxDateTime::Dec, 2026, 9, 0, 0);
            // These entries come from factory functions and bypass AddChat, so their numbers 1 to
            // 4 are given by hand and have to stay distinct.
            view.Add(MessageItem::CreateHistoryLine(1, when));
            view.Add(MessageItem::CreateSystemMessage(2, wxString::FromUTF8("买家已离开会话"), when, true));
            auto cancel = MessageItem::CreateMessageType(MessageItem::SYSTEM_MESSAGE_PROGRESS, 3,
                                                         wxString::FromUTF8("文件已发送"), when, false);
            cancel->AppendText(wxString::FromUTF8("正在上传 报价单.xlsx  "), false);
            cancel->AppendWebAddress(wxString::FromUTF8("取消上传"));
            view.Add(std::move(cancel));
            auto done = MessageItem::CreateMessageType(MessageItem::SYSTEM_MESSAGE_PROGRESS, 4,
                                                       wxString::FromUTF8("上传已取消"), when, false);
            done->AppendText(wxString::FromUTF8("正在上传 图片.zip  "), false);
            done->AppendWebAddress(wxString::FromUTF8("取消上传"));
            // The entry above has the same kind of text and link but leaves this flag alone, so
            // the pair shows an upload entry before and after its cancelling.
            done->SetUploadCancelFlag(false);
            view.Add(std::move(done));
        });
    },
    {}});

const GalleryShotRegistration historyTableCard({
    "messageitem", "table-card", HistoryGalleryShotSize,
    [](wxWindow* parent) {
        return BuildHistoryGallery(parent, [](GalleryHistoryView& view) {
            // The outer table has one row with two cells, a picture and the details. The details
            // are a table of their own, with a row for the linked title and one for the price.
            auto table = std::make_shared<MessageItemTablePart>();
            auto row = std::make_shared<MessageItemTableTr>();
            auto imageCell = std::make_shared<MessageItemTableTd>();
            imageCell->SetWidth(58);
            // The picture is as wide as its cell, 58 pixels, while the detail cell beside it has
            // automatic width.
            imageCell->AppendBitmap(std::make_shared<MessageItemBitmapPart>("thumb", HistoryGalleryPicture(58, 58),
                                                                            HistoryGalleryPicture(58, 58)));
            auto detailCell = std::make_shared<MessageItemTableTd>();
            detailCell->SetAutoWidth(true);
            auto details = std::make_shared<MessageItemTablePart>();
            auto titleRow = std::make_shared<MessageItemTableTr>();
            auto titleCell = std::make_shared<MessageItemTableTd>();
            titleCell->SetAutoWidth(true);
            titleCell->AppendWebAddress(std::make_shared<MessageItemWebAddressPart>(
                wxString::FromUTF8("纯棉宽松短袖T恤 夏季新款 男女同款 多色可选"), "https://shop.example.invalid/p/1", true));
            titleRow->AppendTd(titleCell);
            auto priceRow = std::make_shared<MessageItemTableTr>();
            auto priceCell = std::make_shared<MessageItemTableTd>();
            priceCell->SetWidth(94);
            priceCell->AppendText(std::make_shared<MessageItemTextPart>(wxString::FromUTF8("价格："), false));
            // The amount is a part separate from its caption, so that the red colour applies to it
            // alone.
            auto price = std::make_shared<MessageItemTextPart>(wxString::FromUTF8("¥59.00"), false);
            price->SetColor(*wxRED);
            priceCell->AppendText(price);
            priceRow->AppendTd(priceCell);
            details->AppendTr(titleRow);
            details->AppendTr(priceRow);
            detailCell->AppendTable(details);
            row->AppendTd(imageCell);
            row->AppendTd(detailCell);
            table->AppendTr(row);
            MessageItem& item = view.AddChat(GalleryHistoryView::Buyer, wxString::FromUTF8("买家小王"));
            item.AppendTable(table);
            // Its top is the position the card's Draw returned, so a wrongly computed table height
            // shows as an overlap or a gap here.
            MessageItem& after = view.AddChat(GalleryHistoryView::Buyer, wxString::FromUTF8("买家小王"));
            after.AppendText(wxString::FromUTF8("这个还有货吗？"), false);
        });
    },
    {}});

const GalleryShotRegistration historySelectedSpan({
    "messageitem", "selected-span", HistoryGalleryShotSize,
    [](wxWindow* parent) {
        return BuildHistoryGallery(parent, [](GalleryHistoryView& view) {
            MessageItem& first = view.AddChat(GalleryHistoryView::Buyer, wxString::FromUTF8("买家小王"));
            first.AppendText(wxString::FromUTF8("第一条消息：请帮我查一下物流 order 20261214"), true);
            MessageItem& second = view.AddChat(GalleryHistoryView::Merchant, wxString::FromUTF8("客服小美"));
            second.AppendText(wxString::FromUTF8("好的，已经帮您查到了，快递明天送达。\n请留意电话。"), false);
        });
    },
    [](wxWindow* control) { static_cast<GalleryHistoryView*>(control)->SelectSpan(wxPoint(120, 40), wxPoint(200, 120)); }});
}
