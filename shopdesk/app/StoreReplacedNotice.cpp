#include "app/StoreReplacedNotice.h"

#include <algorithm>

#include "dialogs/UserTipDialog.h"

namespace
{
}

void StoreReplacedNotice::ShowForAccounts(const wxString& keptAs)
{
    Show(wxString::FromUTF8("本机登录记录文件已损坏，无法读取。原文件已保留为：\n") + PathInLines(keptAs) +
         wxString::FromUTF8("\n已建立新的记录文件，请重新输入账号和密码登录。"));
}

void StoreReplacedNotice::ShowForHistory(const wxString& keptAs)
{
    Show(wxString::FromUTF8("本机聊天记录文件已损坏，无法读取。原文件已保留为：\n") + PathInLines(keptAs) +
         wxString::FromUTF8("\n已建立新的记录文件，消息照常收发，以前的本机记录不再显示。"));
}

wxString StoreReplacedNotice::PathInLines(const wxString& path, size_t width)
{
    wxString lines;
    size_t lineLength = 0;
    size_t pieceStart = 0;
    while (pieceStart < path.length())
    {
        // A piece runs to just after the next "/", or is cut at the width when it has none.
        const size_t slash = path.find('/', pieceStart);
        const size_t pieceEnd = slash == wxString::npos ? path.length() : slash + 1;
        const size_t pieceLength = std::min(pieceEnd - pieceStart, width);
        if (lineLength > 0 && lineLength + pieceLength > width)
        {
            lines += '\n';
            lineLength = 0;
        }
        lines += path.substr(pieceStart, pieceLength);
        lineLength += pieceLength;
        pieceStart += pieceLength;
    }
    return lines;
}

void StoreReplacedNotice::Show(const wxString& text)
{
    // The engine already works on a new database; the merchant learns where the old one went.
    // No parent: at a login the top window is the login window, already queued for deletion,
    // whose end would delete this box from under its modal run. The run still keeps the box
    // above whichever window is on top then.
    UserTipDialog notice(nullptr);
    notice.SetPlainMessage(text);
    notice.SetFirstButtonLabel(wxString::FromUTF8("确定"));
    notice.ShowModal();
}
