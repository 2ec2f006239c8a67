#include "PhraseRequestSender.h"

#include "GuiMsgTypes.h"
#include "HttpUiDelegate.h"
#include "MainUi.h"
#include "ShortcutGroupAddTaskResult.h"
#include "ShortcutGroupDeleteTaskResult.h"
#include "ShortcutPhraseAddTaskResult.h"
#include "ShortcutPhraseDeleteTaskResult.h"
#include "ShortcutPhraseQueryTaskResult.h"

namespace
{
constexpr bool Sent = true;
constexpr bool Kept = false;

wxString Decimal(long value)
{
    return wxString::Format("%ld", value);
}

void PostRequest(HttpMessage* message)
{
    MainUi::Instance()->GetHttpDelegate().PostHttpMessage(message);
}

const char* Flag(bool on)
{
    return on ? "1" : "0";
}
} // namespace

// The host may still be in its constructor, before the bus has given it its id.
HttpMessage* PhraseRequestSender::NewRequest(MSG_TYPE type, const char* address, IMsgResult* parser) const
{
    HttpMessage* message = MainUi::Instance()->GetHttpDelegate().CreateHttpMessage(owner_, type);
    message->SetUiId(ownerId_);
    message->SetAddress(address);
    message->SetMsgResult(parser);
    return message;
}

void PhraseRequestSender::AddGroup(int handle, const PhraseSource& source, const wxString& name)
{
    HttpMessage* message = NewRequest(MSG_ADD_PHRASE_GROUP, "im/phrasegroup/addPhraseGroup",
                                      new ShortcutGroupAddTaskResult());
    message->AddParam("handletype", Decimal(handle), Kept);
    message->AddParam("actionfrom", ownerText_, Kept);
    message->AddParam("phraseType", source.type, Sent);
    message->AddParam("phraseForeign", source.foreign, Sent);
    message->AddParam("groupname", name, Sent);
    PostRequest(message);
}

void PhraseRequestSender::RenameGroup(int handle, const wxString& groupUid, const wxString& name)
{
    HttpMessage* message = NewRequest(MSG_UPDATE_PHRASE_GROUP, "im/phrasegroup/updatePhraseGroup",
                                      new ShortcutGroupAddTaskResult());
    message->AddParam("handletype", Decimal(handle), Kept);
    message->AddParam("actionfrom", ownerText_, Kept);
    message->AddParam("groupuid", groupUid, Sent);
    message->AddParam("groupname", name, Sent);
    PostRequest(message);
}

void PhraseRequestSender::DeleteGroup(int handle, const wxString& groupUid)
{
    HttpMessage* message = NewRequest(MSG_DELETE_PHRASE_GROUP, "im/phrasegroup/deletePhraseGroup",
                                      new ShortcutGroupDeleteTaskResult());
    message->AddParam("handletype", Decimal(handle), Kept);
    message->AddParam("actionfrom", ownerText_, Kept);
    message->AddParam("groupuid", groupUid, Sent);
    PostRequest(message);
}

void PhraseRequestSender::AddPhrase(int handle, const wxString& groupUid, const wxString& content,
                                    const PhraseSource& target, const wxString& remark)
{
    HttpMessage* message = NewRequest(MSG_ADD_PHRASE, "im/phrase/addPhrase", new ShortcutPhraseAddTaskResult());
    message->AddParam("handletype", Decimal(handle), Kept);
    message->AddParam("actionfrom", ownerText_, Kept);
    message->AddParam("groupuid", groupUid, Sent);
    message->AddParam("phraseContent", content, Sent);
    message->AddParam("phraseType", target.type, Sent);
    message->AddParam("phraseForeign", target.foreign, Sent);
    message->AddParam("phraseRemark", remark, Sent);
    PostRequest(message);
}

void PhraseRequestSender::UpdatePhrase(const Edit& edit)
{
    HttpMessage* message = NewRequest(MSG_UPDATE_PHRASE, "im/phrase/updatePhrase",
                                      new ShortcutPhraseAddTaskResult());
    message->AddParam("handletype", Decimal(edit.handle), Kept);
    message->AddParam("actionfrom", ownerText_, Kept);
    message->AddParam("groupuid", edit.groupUid, Sent);
    message->AddParam("phraseuid", edit.phraseUid, Sent);
    message->AddParam("phraseContent", edit.content, Sent);
    message->AddParam("phraseType", edit.target.type, Sent);
    message->AddParam("phraseForeign", edit.target.foreign, Sent);
    message->AddParam("phraseRemark", edit.remark, Sent);
    message->AddParam("handletypedelete", Decimal(edit.deleteCode), Kept);
    message->AddParam("groupuiddelete", edit.oldGroupUid, Sent);
    message->AddParam("indexdelete", Decimal(edit.itemId), Sent);
    PostRequest(message);
}

void PhraseRequestSender::DeletePhrase(int handle, const wxString& groupUid, const wxString& phraseUid, long itemId)
{
    HttpMessage* message = NewRequest(MSG_DELETE_PHRASE, "im/phrase/deletePhrase",
                                      new ShortcutPhraseDeleteTaskResult());
    message->AddParam("handletype", Decimal(handle), Kept);
    message->AddParam("actionfrom", ownerText_, Kept);
    message->AddParam("groupuid", groupUid, Kept);
    message->AddParam("indexGroupDelete", Decimal(itemId), Kept);
    message->AddParam("phraseuid", phraseUid, Sent);
    PostRequest(message);
}

void PhraseRequestSender::Query(const wxString& addressees, bool import, bool team, bool person)
{
    HttpMessage* message = NewRequest(MSG_FIND_PHRASES, "im/phrasegroup/findPhraseGroupAndPhrase",
                                      new ShortcutPhraseQueryTaskResult());
    const PhraseSource personal = PhraseSource::Personal();
    const PhraseSource shared = PhraseSource::Team();
    const PhraseSource imported = PhraseSource::Import();
    message->AddParam("actionfrom", addressees, Kept);
    message->AddParam("typePersonal", personal.type, Sent);
    message->AddParam("foreignPersonal", personal.foreign, Sent);
    message->AddParam("typeGroup", shared.type, Sent);
    message->AddParam("foreignGroup", shared.foreign, Sent);
    message->AddParam("typeImport", imported.type, Sent);
    message->AddParam("foreignImport", imported.foreign, Sent);
    message->AddParam("realActionfrom", ownerText_, Kept);
    message->AddParam("update_import", Flag(import), Kept);
    message->AddParam("update_team", Flag(team), Kept);
    message->AddParam("update_person", Flag(person), Kept);
    PostRequest(message);
}
