#include "chat/conversation/ChatItemLook.h"

#include <algorithm>

#include "AccountKind.h"
#include "MessageHistoryWindow.h"
#include "ThemeProvider.h"

MessageItemDrawingArgs ChatItemLook::ForKind(int kind, const wxFont& font)
{
    // Per kind: border and bubble, name and time, content and keyword highlight.
    using C = ThemeColour;
    static const ThemeColour colours[3][6] = {
        {C::BuyerBorder, C::BuyerFill, C::BuyerName, C::BuyerName, C::SecondaryText, C::BuyerHighlight},
        {C::MerchantBorder, C::MerchantFill, C::MerchantName, C::MerchantName, C::SecondaryText, C::MerchantHighlight},
        {C::ServiceBorder, C::ServiceFill, C::ServiceName, C::ServiceName, C::SecondaryText, C::ServiceHighlight}};
    const ThemeColour* row = colours[std::clamp(kind, AccountKind::Buyer, AccountKind::Staff) - AccountKind::Buyer];
    ThemeProvider* theme = ThemeProvider::Instance();
    MessageItemDrawingArgs args;
    args.spareColour1 = theme->GetColor(row[0]);
    args.spareColour2 = theme->GetColor(row[1]);
    args.othersBubbleColour = args.spareColour2;
    args.ownBubbleColour = args.spareColour2;
    args.nameColour = theme->GetColor(row[2]);
    args.timeColour = theme->GetColor(row[3]);
    args.contentColour = theme->GetColor(row[4]);
    args.highlightColour = theme->GetColor(row[5]);
    args.linkColour = *wxBLUE;
    wxFont underlined = font;
    underlined.SetUnderlined(true);
    args.SetNameFont(font);
    args.SetTimeFont(font);
    args.SetContentFont(font);
    args.SetLinkFont(underlined);
    // The merchant's own messages (a seller's or a staff account's) carry the failure mark that
    // resends them; without the picture the mark is neither drawn nor clickable.
    if (kind >= AccountKind::Seller)
        args.sendFailedIcon = theme->GetBitmap(ThemeBitmap::SendFailed);
    return args;
}

void ChatItemLook::Apply(MessageHistoryWindow& view)
{
    for (int kind = AccountKind::Buyer; kind <= AccountKind::Staff; ++kind)
    {
        const MessageItemDrawingArgs args = ForKind(kind, view.GetFont());
        view.SetItemDrawingArgs(kind, args);
        if (kind == AccountKind::Buyer)
            view.SetItemDefaultDrawingArgs(args);
    }
}
