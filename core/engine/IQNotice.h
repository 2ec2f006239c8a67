#pragma once

#include <memory>

#include <wx/string.h>

#include "IQNoticeDataBase.h"

// A server notice (message sync, black list or star mark change, push), received or sent:
// its id, both ends with their resources, its kind and its typed data. Copies share the data.
class IQNotice
{
public:
    static const wxString NOTICENAME_MESSAGEPUSH;
    static const wxString NOTICENAME_BLACKLIST;
    static const wxString NOTICENAME_STARMARK;
    static const wxString NOTICENAME_MESSAGE_SYNC;

    IQNotice() = default;
    IQNotice(const IQNotice&) = default;
    IQNotice& operator=(const IQNotice&) = default;
    virtual ~IQNotice() = default;

    void SetUid(const wxString& uid) { uid_ = uid; }
    wxString GetUid() const { return uid_; }
    void SetFrom(const wxString& from) { from_ = from; }
    wxString GetFrom() const { return from_; }
    void SetFromRes(const wxString& fromRes) { fromRes_ = fromRes; }
    wxString GetFromRes() const { return fromRes_; }
    void SetTo(const wxString& to) { to_ = to; }
    wxString GetTo() const { return to_; }
    void SetToRes(const wxString& toRes) { toRes_ = toRes; }
    wxString GetToRes() const { return toRes_; }
    void SetType(const wxString& type) { type_ = type; }
    wxString GetType() const { return type_; }
    void SetData(std::shared_ptr<IQNoticeDataBase> data) { data_ = std::move(data); }
    std::shared_ptr<IQNoticeDataBase> GetData() const { return data_; }

    // Sets the kind and reads the JSON text into the kind's data record; a kind the client
    // does not know keeps no data. The record is kept whether or not the text parsed.
    void From(const wxString& kind, const wxString& json);
    // The data as it goes onto the wire; empty without data.
    wxString To() const;

private:
    static std::shared_ptr<IQNoticeDataBase> NewData(const wxString& kind);

    wxString uid_;
    wxString from_;
    wxString fromRes_;
    wxString to_;
    wxString toRes_;
    wxString type_;
    std::shared_ptr<IQNoticeDataBase> data_;
};
