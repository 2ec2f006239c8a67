/*
 * Holds one synced message as text fields, filled by Parase from the notice's JSON or singly
 * through the setters.
 */
#pragma once

#include "IQNoticeDataBase.h"

// A chat message the same user sent from another terminal.
class IQNoticeDataMessageSync : public IQNoticeDataBase
{
public:
    IQNoticeDataMessageSync() = default;
    IQNoticeDataMessageSync(const IQNoticeDataMessageSync&) = default;
    IQNoticeDataMessageSync& operator=(const IQNoticeDataMessageSync&) = default;
    ~IQNoticeDataMessageSync() override = default;

    // The client never sends a message sync.
    wxString To() const override { return wxString(); }
    // The sender is cut to its bare part here: a "from" of "a@x/pc" is stored as "a@x", while one
    // without a slash leaves the sender unchanged. SetFrom does no such cut, so its caller passes
    // the bare JID.
    void Parase(const web::json::value& value) override;

    void SetUid(const wxString& uid) { uid_ = uid; }
    wxString GetUid() const { return uid_; }
    // The sender's bare JID.
    void SetFrom(const wxString& from) { from_ = from; }
    wxString GetFrom() const { return from_; }
    void SetTo(const wxString& to) { to_ = to; }
    wxString GetTo() const { return to_; }
    void SetBody(const wxString& body) { body_ = body; }
    wxString GetBody() const { return body_; }
    void SetSubject(const wxString& subject) { subject_ = subject; }
    wxString GetSubject() const { return subject_; }
    // Sequence values stay text and are not converted. Comparing them as strings gives text order,
    // in which "10" sorts before "9".
    void SetSeqId(wxString seqId) { seqId_ = std::move(seqId); }
    wxString GetSeqId() const { return seqId_; }
    void SetPrvSeq(wxString prvSeq) { prvSeq_ = std::move(prvSeq); }
    wxString GetPrvSeq() const { return prvSeq_; }

private:
    wxString uid_;
    wxString from_;
    wxString to_;
    wxString body_;
    wxString subject_;
    wxString seqId_;
    wxString prvSeq_;
};
