/*
 * Sends two HTTP requests after a login: one fetches the keyword replies, the other reports the
 * version and machine data. Update starts both on the login command and later receives the keyword
 * answer as a command of its own. That answer refills the table held by IMClient, so the module
 * keeps no state between the two steps.
 */
#include "app/IMMiscellaneous.h"

#include "IMClient.h"
#include "KeyWordReplyManager.h"
#include "SystemBasicInfo.h"
#include "UserInfo.h"
#include "UserManager.h"
#include "bus/UiCommand.h"
#include "bus/UiParamHttp.h"
#include "delegates/HttpUiDelegate.h"
#include "delegates/MainUi.h"
#include "protocol/GuiMsgTypes.h"
#include "protocol/HttpResultGetKeyWordReply.h"
#include "protocol/HttpResultUploadClientInfo.h"
#include "protocol/ShopdeskVersion.h"

namespace
{
const bool MiscellaneousSent = true;

// The signed-in user; an empty record when nobody is, so a request then names nobody.
std::shared_ptr<UserInfo> MiscellaneousOwnUser()
{
    std::shared_ptr<UserInfo> user = UserManager::Instance()->GetCurrentUser();
    return user ? user : std::make_shared<UserInfo>(wxString());
}
} // namespace

bool IMMiscellaneous::Update(UiParam* param)
{
    switch (param->GetCommand())
    {
    case UI_CMD_HTTP_ANSWER:
        // The cast guards against a parameter of another class under this command, and the type
        // check leaves out answers to other requests.
        if (auto* http = dynamic_cast<UiParamHttp*>(param);
            http && http->GetAnswer() && http->GetAnswer()->GetMsgType() == MSG_GET_KEYWORD_REPLY)
            TakeKeywordReplies(http->GetAnswer());
        break;
    case UI_CMD_LOGGED_IN:
        RequestKeywordReplies();
        ReportUsage();
        break;
    default:
        break;
    }
    return false;
}

void IMMiscellaneous::Close()
{
    // The bus must forget the module before it is deleted, or it would keep a dangling pointer.
    // The module deletes itself, so it has to come from new, and nothing may touch it after this
    // call.
    MainUi::Instance()->RemoveModule(this);
    delete this;
}

void IMMiscellaneous::RequestKeywordReplies()
{
    HttpUiDelegate& http = MainUi::Instance()->GetHttpDelegate();
    // Passing this module as the receiver is what brings the answer back to Update.
    HttpMessage* message = http.CreateHttpMessage(this, MSG_GET_KEYWORD_REPLY);
    message->SetAddress("im/replyMsg/getReplyMsgInfo");
    message->AddParam("userjid", MiscellaneousOwnUser()->GetUserJid(), MiscellaneousSent);
    // The class set here must be the one TakeKeywordReplies casts to; with another the cast gives
    // null and the replies are ignored.
    message->SetMsgResult(new HttpResultGetKeyWordReply());
    http.PostHttpMessage(message);
}

// Nobody reads the answer: it is dropped on its way back.
void IMMiscellaneous::ReportUsage()
{
    const std::shared_ptr<UserInfo> self = MiscellaneousOwnUser();
    SystemBasicInfo* machine = SystemBasicInfo::Instance();
    HttpUiDelegate& http = MainUi::Instance()->GetHttpDelegate();
    HttpMessage* message = http.CreateHttpMessage(nullptr, MSG_COLLECT_CLIENT_USAGE);
    message->SetAddress("im/versioninfo/collectclientusage");
    message->AddParam("userJid", self->GetUserJid(), MiscellaneousSent);
    message->AddParam("version", ShopdeskVersion::Version(), MiscellaneousSent);
    // AddParam is given text throughout, so the numeric id type is formatted first.
    message->AddParam("type", wxString::Format("%d", self->GetIdType()), MiscellaneousSent);
    message->AddParam("machineId", machine->GetMacAddr(), MiscellaneousSent);
    message->AddParam("cpu", machine->GetCpuInfo(), MiscellaneousSent);
    message->AddParam("mem", machine->GetMemInfo(), MiscellaneousSent);
    message->AddParam("osVersion", machine->GetSystemVer(), MiscellaneousSent);
    message->AddParam("device", "1", MiscellaneousSent);
    message->SetMsgResult(new HttpResultUploadClientInfo());
    http.PostHttpMessage(message);
}

// The table is the process's: what an earlier login left must not answer for this one, so a
// successful answer replaces it. A failed answer leaves it as it is.
void IMMiscellaneous::TakeKeywordReplies(IMsg* answer)
{
    // Null when the answer carries no result or one of another class; it is then treated like a
    // failed request.
    auto* result = dynamic_cast<HttpResultGetKeyWordReply*>(answer->GetMsgResult());
    if (!result || !result->IsHttpOk())
        return;
    KeyWordReplyManager* table = IMClient::Instance()->GetKeyWordReplyManager();
    // Clearing comes only after the checks above. A successful answer without replies therefore
    // leaves the table empty, while a failed one changes nothing.
    table->Clear();
    for (const KeyWordReply& reply : result->GetReplyMsgs())
        table->InserKeyWordVec(reply.keyword, reply.reply);
}
