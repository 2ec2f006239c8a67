#pragma once

#include <memory>

#include "ChatWindowFixture.h"
#include "GroupListBox.h"
#include "GroupListBoxEvent.h"
#include "IQNotice.h"
#include "VHeightListBox.h"
#include "bus/UiParamXmpp.h"
#include "bus/UiParamXmppIqNotice.h"
#include "bus/VariantUiParam.h"
#include "chat/navigation/ChatNavButton.h"

// A click on a group list as the list itself reports it.
class GroupClick : public GroupListBoxEvent
{
public:
    GroupClick(wxEventType type, GroupListBox* list, const wxString& group, long item)
        : GroupListBoxEvent(list->GetId(), type, list, group, item, nullptr)
    {
        SetEventObject(list);
    }
};

// A close of a conversation row as the list reports it.
class RowClosed : public CloseListBoxEvent
{
public:
    RowClosed(CloseListBox* list, unsigned int row) : CloseListBoxEvent(list->GetId(), CLOSE_LIST_BOX_ITEM_CLOSED, row)
    {
        SetEventObject(list);
    }
};

// The "present/all" text a group header shows.
class GroupHeaderCount : public GroupListBox
{
public:
    static wxString Of(const GroupListBox& list, const wxString& group)
    {
        return (list.*(&GroupHeaderCount::GroupCountText))(group);
    }
};

// The real chat window signed in to the test platform, with contacts of its own that the
// platform does not know, so nothing the engine reports later changes them.
class NavigationTest : public ChatWindowTest
{
protected:
    void SetUp() override
    {
        ChatWindowTest::SetUp();
        LogIn();
        tips.clear();
        Nav()->SetTipRunner([this](UserTipDialog&, const wxString& html) { tips.push_back(html); });
    }

    ChatNavigationPanel* Nav() const { return chat->GetNavigationPanel(); }

    // What the header's search field tells the window when the merchant types.
    void TypeInHeaderSearch(const wxString& text) { chat->ContactSearchTyped(text, false); }

    // A contact made here: name, friend group ("" none), presence and id type.
    std::shared_ptr<UserInfo> Contact(const wxString& jid, const char* name, const char* group = "", int show = 5,
                                      int idType = 1)
    {
        auto contact = std::make_shared<UserInfo>(jid);
        contact->SetNickName(wxString::FromUTF8(name));
        if (*group)
            contact->SetGroup(wxString::FromUTF8(group));
        contact->SetXmppShow(show);
        contact->SetIdType(idType);
        UserManager::Instance()->SetUser(jid, contact);
        return contact;
    }

    std::shared_ptr<UserInfo> RecentContact(const wxString& jid, const char* name, const wxDateTime& last,
                                            int star = 0)
    {
        std::shared_ptr<UserInfo> contact = Contact(jid, name);
        contact->UpdateRecentContact();
        contact->SetLastChatTime(last);
        contact->SetLastChatSenderJid(jid);
        contact->SetLastChatContent("hi");
        contact->SetStarMark(star);
        return contact;
    }

    void Send(UiAddress address)
    {
        UiParam param(address);
        ui->Dispatch(&param);
    }

    std::vector<wxString> RecentJids() const
    {
        std::vector<wxString> jids;
        VHeightListBox* list = Nav()->GetRecentList();
        for (unsigned int row = 0; row < list->GetCount(); ++row)
            jids.push_back(dynamic_cast<MessageDequeClientData*>(list->GetItemData(row))->GetKey());
        return jids;
    }

    std::vector<wxString> GroupJids(GroupListBox* list, const wxString& group) const
    {
        std::vector<wxString> jids;
        for (long id = list->GetFirstItem(group); id != GroupListBox::InvalidId; id = list->GetNextItem(group, id))
            jids.push_back(dynamic_cast<MessageDequeClientData*>(list->GetItemData(id))->GetKey());
        return jids;
    }

    static wxDateTime At(int hour) { return wxDateTime(14, wxDateTime::Dec, 2026, hour, 0, 0); }

    std::vector<wxString> tips;
};
