#include "IQNoticeDataMessageSync.h"

#include "ReadJsonField.h"

void IQNoticeDataMessageSync::Parase(const web::json::value& value)
{
    const web::json::object& object = value.as_object();
    ReadJsonField(object, "id", uid_);
    wxString from;
    // Only a full JID gives a sender: the bare part is what the registry knows.
    if (ReadJsonField(object, "from", from) && from.Contains("/"))
        from_ = from.BeforeFirst('/');
    ReadJsonField(object, "to", to_);
    ReadJsonField(object, "subject", subject_);
    ReadJsonField(object, "seq", seqId_);
    ReadJsonField(object, "prvSeq", prvSeq_);
    ReadJsonField(object, "body", body_);
}
