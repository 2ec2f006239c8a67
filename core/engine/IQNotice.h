#pragma once

#include <wx/string.h>

// A server notice (message sync, black list or star mark change, push), received or sent:
// its id, both ends with their resources, its kind and its JSON data.
class IQNotice
{
public:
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

    // Sets the kind and takes the notice's data.
    void From(const wxString& kind, const wxString& data);
    // The data as it goes onto the wire.
    wxString To() const;

private:
    wxString uid_;
    wxString from_;
    wxString fromRes_;
    wxString to_;
    wxString toRes_;
    wxString type_;
    wxString data_;
};
