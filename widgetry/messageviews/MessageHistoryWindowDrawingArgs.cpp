/*
 * Fills the settings of one history window with their defaults and finds the arguments an entry
 * kind draws with. The constructor works without the theme; WithTheme runs it first and then adds
 * the theme's icon and back colour.
 */
#include "MessageHistoryWindowDrawingArgs.h"

#include "LayoutDc.h"
#include "ThemeProvider.h"

namespace
{
}

MessageHistoryWindowDrawingArgs::MessageHistoryWindowDrawingArgs(LayoutDc& dc, const wxFont& windowFont)
    : historyLineText(wxString::FromUTF8("以上为历史记录")),
      historyLineFont(windowFont),
      bitmapViewText(wxString::FromUTF8("双击查看原图")),
      bitmapViewFont(windowFont),
      systemMessageFont(windowFont),
      defaultItemArgs(dc)
{
    // The extent belongs to this text in this font, so the font scope has to open before the
    // measuring.
    const LayoutFontScope scope(dc, historyLineFont);
    historyLineSize = dc.Measurer().GetTextExtent(historyLineText);
}

MessageHistoryWindowDrawingArgs MessageHistoryWindowDrawingArgs::WithTheme(LayoutDc& dc, const wxFont& windowFont)
{
    MessageHistoryWindowDrawingArgs args(dc, windowFont);
    args.systemMessageIcon = ThemeProvider::Instance()->GetBitmap(ThemeBitmap::SystemMessage);
    args.systemMessageBackColour = ThemeProvider::Instance()->GetColor(ThemeColour::SystemMessageBackground);
    return args;
}

MessageItemDrawingArgs& MessageHistoryWindowDrawingArgs::ItemArgs(int kind)
{
    const auto found = itemArgsByKind.find(kind);
    return found != itemArgsByKind.end() ? found->second : defaultItemArgs;
}
