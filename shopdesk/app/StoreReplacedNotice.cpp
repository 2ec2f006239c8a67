#include "app/StoreReplacedNotice.h"

#include <wx/app.h>

#include "dialogs/UserTipDialog.h"

namespace
{
wxString NoticeText(const char* utf8)
{
    return wxString::FromUTF8(utf8);
}
}

void StoreReplacedNotice::ShowForAccounts(const wxString& keptAs)
{
    Show(NoticeText("本机登录记录文件已损坏，无法读取。原文件已保留为：") + keptAs +
         NoticeText("\n已建立新的记录文件，请重新输入账号和密码登录。"));
}

void StoreReplacedNotice::ShowForHistory(const wxString& keptAs)
{
    Show(NoticeText("本机聊天记录文件已损坏，无法读取。原文件已保留为：") + keptAs +
         NoticeText("\n已建立新的记录文件，消息照常收发，以前的本机记录不再显示。"));
}

void StoreReplacedNotice::Show(const wxString& text)
{
    // The engine already works on a new database; the merchant learns where the old one went.
    UserTipDialog notice(wxTheApp->GetTopWindow());
    notice.SetPlainMessage(text);
    notice.SetFirstButtonLabel(NoticeText("确定"));
    notice.ShowModal();
}
