/*
 * Turns each phrase operation into one HTTP message. NewRequest creates it and sets the owner, the
 * answering module, the address and the result parser; the public method then adds its parameters,
 * and PostPhraseRequest hands the message to the UI's HTTP delegate. Nothing is returned to the
 * caller, so the outcome reaches the host only through the answer. For that reason the messages
 * carry kept values such as the handle and the owner text, from which the answer can be matched to
 * the operation that asked.
 */
#include "phrases/PhraseRequestSender.h"

#include "ShortcutGroupAddTaskResult.h"
#include "ShortcutGroupDeleteTaskResult.h"
#include "ShortcutPhraseAddTaskResult.h"
#include "ShortcutPhraseDeleteTaskResult.h"
#include "ShortcutPhraseQueryTaskResult.h"
#include "delegates/HttpUiDelegate.h"
#include "delegates/MainUi.h"
#include "protocol/GuiMsgTypes.h"

namespace
{
// These name the last argument of AddParam, so that a call shows at a glance whether a value goes
// to the server or just stays with the message. Swapping them would leak local bookkeeping into
// the request or drop a field the server expects.
constexpr bool PhraseSent = true;
constexpr bool PhraseKept = false;

// Takes a long so that int handles and long item ids share one format: an int widens without loss,
// and "%ld" matches the argument exactly, as wxString::Format requires.
wxString PhraseDecimal(long value)
{
    return wxString::Format("%ld", value);
}

// The last step for a message. The callers neither touch nor delete it afterwards, so every
// parameter has to be added before this call.
void PostPhraseRequest(HttpMessage* message)
{
    MainUi::Instance()->GetHttpDelegate().PostHttpMessage(message);
}

const char* PhraseFlag(bool on)
{
    return on ? "1" : "0";
}
} // namespace

// The host may still be in its constructor, before the bus has given it its id.
HttpMessage* PhraseRequestSender::NewRequest(MSG_TYPE type, const char* address, IMsgResult* parser) const
{
    HttpMessage* message = MainUi::Instance()->GetHttpDelegate().CreateHttpMessage(owner_, type);
    // The id is set explicitly from the constructor's argument, because asking the owner for it
    // could give a value that is not assigned yet.
    message->SetUiId(ownerId_);
    message->SetAddress(address);
    message->SetMsgResult(parser);
    return message;
}

void PhraseRequestSender::AddGroup(int handle, const PhraseSource& source, const wxString& name)
{
    HttpMessage* message = NewRequest(MSG_ADD_PHRASE_GROUP, "im/phrasegroup/addPhraseGroup",
                                      new ShortcutGroupAddTaskResult());
    message->AddParam("handletype", PhraseDecimal(handle), PhraseKept);
    message->AddParam("actionfrom", ownerText_, PhraseKept);
    message->AddParam("phraseType", source.type, PhraseSent);
    message->AddParam("phraseForeign", source.foreign, PhraseSent);
    message->AddParam("groupname", name, PhraseSent);
    PostPhraseRequest(message);
}

void PhraseRequestSender::RenameGroup(int handle, const wxString& groupUid, const wxString& name)
{
    // Uses the same parser type as AddGroup, so the message type and the kept handle are what tell
    // a rename from an addition when the answer comes.
    HttpMessage* message = NewRequest(MSG_UPDATE_PHRASE_GROUP, "im/phrasegroup/updatePhraseGroup",
                                      new ShortcutGroupAddTaskResult());
    message->AddParam("handletype", PhraseDecimal(handle), PhraseKept);
    message->AddParam("actionfrom", ownerText_, PhraseKept);
    message->AddParam("groupuid", groupUid, PhraseSent);
    message->AddParam("groupname", name, PhraseSent);
    PostPhraseRequest(message);
}

void PhraseRequestSender::DeleteGroup(int handle, const wxString& groupUid)
{
    HttpMessage* message = NewRequest(MSG_DELETE_PHRASE_GROUP, "im/phrasegroup/deletePhraseGroup",
                                      new ShortcutGroupDeleteTaskResult());
    message->AddParam("handletype", PhraseDecimal(handle), PhraseKept);
    message->AddParam("actionfrom", ownerText_, PhraseKept);
    message->AddParam("groupuid", groupUid, PhraseSent);
    PostPhraseRequest(message);
}

void PhraseRequestSender::AddPhrase(int handle, const wxString& groupUid, const wxString& content,
                                    const PhraseSource& target, const wxString& remark)
{
    HttpMessage* message = NewRequest(MSG_ADD_PHRASE, "im/phrase/addPhrase", new ShortcutPhraseAddTaskResult());
    message->AddParam("handletype", PhraseDecimal(handle), PhraseKept);
    message->AddParam("actionfrom", ownerText_, PhraseKept);
    message->AddParam("groupuid", groupUid, PhraseSent);
    message->AddParam("phraseContent", content, PhraseSent);
    message->AddParam("phraseType", target.type, PhraseSent);
    message->AddParam("phraseForeign", target.foreign, PhraseSent);
    message->AddParam("phraseRemark", remark, PhraseSent);
    PostPhraseRequest(message);
}

// Describes both ends of a possible move in one request. To move a phrase from group "7" to group
// "9", groupuid is "9" and groupuiddelete is "7"; the target's type and owner go along because the
// new group may belong to another source.
void PhraseRequestSender::UpdatePhrase(const Edit& edit)
{
    HttpMessage* message = NewRequest(MSG_UPDATE_PHRASE, "im/phrase/updatePhrase",
                                      new ShortcutPhraseAddTaskResult());
    message->AddParam("handletype", PhraseDecimal(edit.handle), PhraseKept);
    message->AddParam("actionfrom", ownerText_, PhraseKept);
    message->AddParam("groupuid", edit.groupUid, PhraseSent);
    message->AddParam("phraseuid", edit.phraseUid, PhraseSent);
    message->AddParam("phraseContent", edit.content, PhraseSent);
    message->AddParam("phraseType", edit.target.type, PhraseSent);
    message->AddParam("phraseForeign", edit.target.foreign, PhraseSent);
    message->AddParam("phraseRemark", edit.remark, PhraseSent);
    // A second handle code beside handletype, for the removal half of the edit. It stays with the
    // message, while the old group's uid below is sent.
    message->AddParam("handletypedelete", PhraseDecimal(edit.deleteCode), PhraseKept);
    message->AddParam("groupuiddelete", edit.oldGroupUid, PhraseSent);
    message->AddParam("indexdelete", PhraseDecimal(edit.itemId), PhraseSent);
    PostPhraseRequest(message);
}

void PhraseRequestSender::DeletePhrase(int handle, const wxString& groupUid, const wxString& phraseUid, long itemId)
{
    HttpMessage* message = NewRequest(MSG_DELETE_PHRASE, "im/phrase/deletePhrase",
                                      new ShortcutPhraseDeleteTaskResult());
    message->AddParam("handletype", PhraseDecimal(handle), PhraseKept);
    message->AddParam("actionfrom", ownerText_, PhraseKept);
    // Unlike in the other requests, the group uid is kept here: of the parameters added, the
    // server gets just the phrase uid. Group and item id come back with the answer to locate the
    // row.
    message->AddParam("groupuid", groupUid, PhraseKept);
    message->AddParam("indexGroupDelete", PhraseDecimal(itemId), PhraseKept);
    message->AddParam("phraseuid", phraseUid, PhraseSent);
    PostPhraseRequest(message);
}

void PhraseRequestSender::Query(const wxString& addressees, bool import, bool team, bool person)
{
    HttpMessage* message = NewRequest(MSG_FIND_PHRASES, "im/phrasegroup/findPhraseGroupAndPhrase",
                                      new ShortcutPhraseQueryTaskResult());
    // Each source is read from the current user at this moment. All three are sent whatever the
    // flags say, and with nobody logged in their texts are empty.
    const PhraseSource personal = PhraseSource::Personal();
    const PhraseSource shared = PhraseSource::Team();
    const PhraseSource imported = PhraseSource::Import();
    // Here actionfrom may name several panels, such as "1;2;" from
    // PhrasePanelRegistry::AllAddressees, whereas the other requests put the single sender there.
    // The panel that really asked travels separately as realActionfrom.
    message->AddParam("actionfrom", addressees, PhraseKept);
    message->AddParam("typePersonal", personal.type, PhraseSent);
    message->AddParam("foreignPersonal", personal.foreign, PhraseSent);
    message->AddParam("typeGroup", shared.type, PhraseSent);
    message->AddParam("foreignGroup", shared.foreign, PhraseSent);
    message->AddParam("typeImport", imported.type, PhraseSent);
    message->AddParam("foreignImport", imported.foreign, PhraseSent);
    message->AddParam("realActionfrom", ownerText_, PhraseKept);
    // The flags don't narrow what the server is asked for; they are kept as "1" or "0" for whoever
    // handles the answer.
    message->AddParam("update_import", PhraseFlag(import), PhraseKept);
    message->AddParam("update_team", PhraseFlag(team), PhraseKept);
    message->AddParam("update_person", PhraseFlag(person), PhraseKept);
    PostPhraseRequest(message);
}
