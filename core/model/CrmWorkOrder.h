/*
 * Carries the fields of one ticket as plain values: setters store without checking and getters
 * return copies. The three category getters at the end instead compute their answer from the basic
 * data passed in. Nothing is cached, so a changed third-level category or other basic data shows
 * in the next call.
 */
#pragma once

#include <wx/string.h>

#include "CrmWorkOrderBasicData.h"

// A customer-service ticket opened for a buyer. It stores only its third-level category; the
// upper levels and the work-order type come from the basic data.
class CrmWorkOrder
{
public:
    void SetUserJid(const wxString& userJid) { userJid_ = userJid; }
    wxString GetUserJid() const { return userJid_; }

    void SetCreatorJid(const wxString& creatorJid) { creatorJid_ = creatorJid; }
    wxString GetCreatorJid() const { return creatorJid_; }

    // Setting 0 makes IsNew true again.
    void SetId(int id) { id_ = id; }
    int GetId() const { return id_; }
    // Not yet stored by the server.
    bool IsNew() const { return id_ == 0; }

    // A key of CrmWorkOrderBasicData::sourceTypes.
    void SetSource(int source) { source_ = source; }
    int GetSource() const { return source_; }

    void SetContact(const wxString& contact) { contact_ = contact; }
    wxString GetContact() const { return contact_; }

    void SetPhoneNumber(const wxString& phoneNumber) { phoneNumber_ = phoneNumber; }
    wxString GetPhoneNumber() const { return phoneNumber_; }

    void SetRevisitTime(int revisitTime) { revisitTime_ = revisitTime; }
    int GetRevisitTime() const { return revisitTime_; }

    void SetCustomerName(const wxString& customerName) { customerName_ = customerName; }
    wxString GetCustomerName() const { return customerName_; }

    void SetCustomerType(int customerType) { customerType_ = customerType; }
    int GetCustomerType() const { return customerType_; }

    void SetUrgentType(int urgentType) { urgentType_ = urgentType; }
    int GetUrgentType() const { return urgentType_; }

    void SetOrderId(const wxString& orderId) { orderId_ = orderId; }
    wxString GetOrderId() const { return orderId_; }

    // The one category value to set: the upper levels follow from it and have no setters that
    // could disagree.
    void SetThirdLevelCategory(int category) { thirdLevelCategory_ = category; }
    int GetThirdLevelCategory() const { return thirdLevelCategory_; }

    void SetStatus(int status) { status_ = status; }
    int GetStatus() const { return status_; }

    void SetCreator(int creator) { creator_ = creator; }
    int GetCreator() const { return creator_; }

    void SetAssignee(int assignee) { assignee_ = assignee; }
    int GetAssignee() const { return assignee_; }

    void SetOperator(int operatorId) { operator_ = operatorId; }
    int GetOperator() const { return operator_; }

    void SetDescription(const wxString& description) { description_ = description; }
    wxString GetDescription() const { return description_; }

    void SetChatLog(const wxString& chatLog) { chatLog_ = chatLog; }
    wxString GetChatLog() const { return chatLog_; }

    // Gives 0 unless the third-level, secondary and main categories are all listed in the basic
    // data.
    int GetWorkOrderType(const CrmWorkOrderBasicData& basicData) const;
    // Gives 0 unless the third-level and secondary categories are listed; the main id found there
    // is returned without checking that it is listed too.
    int GetMainCategory(const CrmWorkOrderBasicData& basicData) const;
    // Gives 0 for an unlisted third-level category, otherwise the parent id stored in it, listed
    // or not.
    int GetSecondaryCategory(const CrmWorkOrderBasicData& basicData) const;

private:
    wxString userJid_;
    wxString creatorJid_;
    int id_ = 0;
    int source_ = 0;
    wxString contact_;
    wxString phoneNumber_;
    // Starts at -1, not 0, because 0 is UnknownRevisitTime, a value of its own; a test for "not
    // set" must compare with the constant.
    int revisitTime_ = CrmWorkOrderBasicData::UnspecifiedRevisitTime;
    wxString customerName_;
    int customerType_ = 0;
    int urgentType_ = 0;
    wxString orderId_;
    int thirdLevelCategory_ = 0;
    int status_ = 0;
    int creator_ = 0;
    int assignee_ = 0;
    int operator_ = 0;
    wxString description_;
    wxString chatLog_;
};
