#pragma once

#include <wx/event.h>

// A colleague accepted a buyer this merchant offered: the chat window queues this to itself so
// that the hand-over completes after the message that brought the acceptance was handled.
class QueryIsServingEvent : public wxEvent
{
public:
    QueryIsServingEvent(int winid, wxEventType type) : wxEvent(winid, type) {}

    wxEvent* Clone() const override { return new QueryIsServingEvent(*this); }

    void SetContent(const wxString& content) { content_ = content; }
    wxString GetContent() const { return content_; }
    void SetFrom(const wxString& from) { from_ = from; }
    wxString GetFrom() const { return from_; }
    // The buyer's jid.
    void SetSubjectValue(const wxString& value) { subjectValue_ = value; }
    wxString GetSubjectValue() const { return subjectValue_; }
    void SetExtendShiftServeType(const wxString& serveType) { serveType_ = serveType; }
    wxString GetExtendShiftServeType() const { return serveType_; }
    void SetExtendShiftGroupId(const wxString& groupId) { groupId_ = groupId; }
    wxString GetExtendShiftGroupId() const { return groupId_; }

private:
    wxString content_;
    wxString from_;
    wxString subjectValue_;
    wxString serveType_;
    wxString groupId_;
};

wxDECLARE_EVENT(QUERY_IS_SERVING_EVENT, QueryIsServingEvent);
