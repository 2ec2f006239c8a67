/*
 * Holds one chat message in memory, as plain values behind the interface. The receive task fills
 * one for each incoming message with a body, and the stanza builder reads outgoing ones through
 * the same interface. Getters return copies, so a value taken from a record stays valid after the
 * record is gone.
 */
#pragma once

#include "IXmppMessageChat.h"

namespace CoreXmpp
{
class XmppMessageChat : public IXmppMessageChat
{
public:
    std::string GetId() const override { return id_; }
    void SetId(const std::string& id) override { id_ = id; }
    std::string GetType() const override { return type_; }
    void SetType(const std::string& type) override { type_ = type; }
    bool GetDelayed() const override { return delayed_; }
    void SetDelayed(bool delayed) override { delayed_ = delayed; }
    std::string GetFrom() const override { return from_; }
    void SetFrom(const std::string& from) override { from_ = from; }
    std::string GetTo() const override { return to_; }
    void SetTo(const std::string& to) override { to_ = to; }
    std::string GetBody() const override { return body_; }
    void SetBody(const std::string& body) override { body_ = body; }
    std::string GetStamp() const override { return stamp_; }
    void SetStamp(const std::string& stamp) override { stamp_ = stamp; }
    std::string GetSubject() const override { return subject_; }
    void SetSubject(const std::string& subject) override { subject_ = subject; }
    std::string GetSubjectValue() const override { return subjectValue_; }
    void SetSubjectValue(const std::string& subjectValue) override { subjectValue_ = subjectValue; }
    std::map<std::string, std::string> GetExtensions() const override { return extensions_; }
    bool SetExtensions(const std::map<std::string, std::string>& extensions) override;
    void SetAckId(const std::string& ackId) override { ackId_ = ackId; }
    std::string GetAckId() const override { return ackId_; }
    void SetErrorType(const std::string& errorType) override { errorType_ = errorType; }
    std::string GetErrorType() const override { return errorType_; }
    void SetSeq(std::string seq) override { seq_ = std::move(seq); }
    std::string GetSeq() const override { return seq_; }
    void SetPrvSeq(std::string prvSeq) override { prvSeq_ = std::move(prvSeq); }
    std::string GetPrvSeq() const override { return prvSeq_; }

private:
    std::string id_;
    std::string type_;
    /* Set by the receive task when the message has a delay element, even one without a stamp. */
    bool delayed_ = false;
    std::string from_;
    std::string to_;
    std::string body_;
    /* The delay element's stamp as received text, never parsed here. */
    std::string stamp_;
    std::string subject_;
    /* Travels as an attribute of the subject element, so it is written only when the subject
       itself is not empty. */
    std::string subjectValue_;
    /* When not empty, the builder adds a req child with this id. The receive task leaves it empty. */
    std::string ackId_;
    /* The type attribute of a received error child; the builder does not write it. */
    std::string errorType_;
    /* Kept as text: the receive task neither parses nor compares the sequence values. */
    std::string seq_;
    std::string prvSeq_;
    /* Keyed by element name, and written in the map's sorted key order. */
    std::map<std::string, std::string> extensions_;
};
}
