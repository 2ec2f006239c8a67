#pragma once

#include <vector>

#include <wx/datetime.h>

#include "ContactUserInfo.h"
#include "IMHttpUserTaskResultBase.h"

// The recent contacts of a reply, in reply order, and the server's time of the list.
class HttpRecentContactsQueryTaskResult : public IMHttpUserTaskResultBase
{
public:
    // The JSON library throws when "data" or a contact is not an object.
    void ParseData(const web::json::value& data) override;

    const std::vector<ContactUserInfo>& GetContacts() const { return contacts_; }
    // Invalid until a reply carries "latestUpdateTime".
    const wxDateTime& GetLatestUpdateTime() const { return latestUpdateTime_; }

    // Undoes the five XML entities; "&amp;" last, so "&amp;lt;" stays "&lt;".
    static wxString DecodeEntities(wxString text);

private:
    static ContactUserInfo ParseContact(const web::json::object& contact);

    std::vector<ContactUserInfo> contacts_;
    wxDateTime latestUpdateTime_;
};
