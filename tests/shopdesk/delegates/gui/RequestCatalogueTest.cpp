/*
 * Sends a table of requests through the running client to the in-process IM and Korvex servers and
 * checks both ends: what each server recorded, and what the owning module was given back. Each row
 * holds the call that builds a request next to the expectations for it, and Run takes one row from
 * the call to the checked answer. Recorders in the modules' places share one list of answers and
 * one replaceable check function. The later tests reuse some rows with scripted failures, try the
 * delegate's choice of history request, and post one message straight to the client. AwaitRegistry
 * has to succeed before rows are run, since some look up peers in the registry.
 */
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AnswerRecorder.h"
#include "SearchContactMessageResult.h"
#include "ShortcutGroupAddTaskResult.h"
#include "ShortcutGroupDeleteTaskResult.h"
#include "ShortcutPhraseAddTaskResult.h"
#include "ShortcutPhraseDeleteTaskResult.h"
#include "ShortcutPhraseQueryTaskResult.h"
#include "SignedInPlatform.h"
#include "UserInfo.h"
#include "bus/UiModuleId.h"
#include "delegates/HttpTranscationDelegate.h"
#include "delegates/HttpUiDelegate.h"
#include "protocol/GroupMessageHistoryPageQueryResult.h"
#include "protocol/GroupMessageHistoryQueryResult.h"
#include "protocol/GuiMsgTypes.h"
#include "protocol/HttpResultFriends.h"
#include "protocol/HttpResultGenerateCaptcha.h"
#include "protocol/HttpResultGetCaptcha.h"
#include "protocol/HttpResultGetKeyWordReply.h"
#include "protocol/HttpResultGetLastDevice.h"
#include "protocol/HttpResultGetNoticeSettings.h"
#include "protocol/HttpResultGetShuntInfo.h"
#include "protocol/HttpResultNoResult.h"
#include "protocol/HttpResultPhoneVerifyByPhoneNum.h"
#include "protocol/HttpResultPhoneVerifySendConfirmCode.h"
#include "protocol/HttpResultQueryOrderInfo.h"
#include "protocol/HttpResultQueryProductInfo.h"
#include "protocol/HttpResultQueryUserByShopId.h"
#include "protocol/HttpResultQueryUserByUserId.h"
#include "protocol/HttpResultRegisterTransfer.h"
#include "protocol/HttpResultSendKorvexMsg.h"
#include "protocol/HttpResultServeRelation.h"
#include "protocol/HttpResultServiceNum.h"
#include "protocol/HttpResultTakeTransfer.h"
#include "protocol/HttpResultUpdateKeyWord.h"
#include "protocol/HttpResultUpdateNoticeSettings.h"
#include "protocol/HttpResultUpdateShuntInfo.h"
#include "protocol/HttpResultUploadClientInfo.h"
#include "protocol/MessageHistoryPageQueryResult.h"
#include "protocol/MessageHistoryQueryResult.h"
#include "protocol/MessageSellerHistoryQueryResult.h"
#include "protocol/QueryUpdateVerInfoResult.h"
#include "protocol/ServiceGetProductsInfoResult.h"
#include "protocol/ServiceGetServeInfoResult.h"
#include "protocol/SuggestionResult.h"
#include "protocol/UpdateSignatureResult.h"

namespace
{
// The signed-in account must already be serving this buyer when a test starts: the end-of-service
// row ends that service, and the first test checks afterwards that it is gone.
const char* const CatalogueBuyer = "buyer@im.korvex.test";
// Must have no unread messages. The delegate sends nothing for the newest messages of a peer with
// unread ones, so the row that asks for them would wait in vain.
const char* const CatalogueRegular = "buyer2@im.korvex.test";
// History with this peer takes the personal form, with userjid1 and userjid2, where the buyers'
// history takes the form with groupId.
const char* const CatalogueColleague = "helper@im.korvex.test";

// Decides which test server Run watches, and whether the wire check expects the IM server's two
// common fields.
enum class CatalogueServer
{
    Im,
    Korvex
};

// One parameter for Inline, written in the rows as a short brace list; leaving out the third value
// means the parameter is sent.
struct CatalogueParam
{
    const char* key;
    wxString value;
    // False keeps the parameter on the message but off the wire. A row that uses it names the
    // parameter in `kept` as well, as the phrase rows do with handletype and actionfrom.
    bool send = true;
};

// One request of the catalogue: how it is built, what must reach the server, and what the
// answer must show to the module that asked.
struct CatalogueRow
{
    // Shown in failure traces, and also the key by which the failure test picks its rows. Renaming
    // a row listed there drops it from that test without any failure, because an unmatched name is
    // simply skipped.
    const char* name;
    // Builds and posts the request. It may be called more than once: the failure test calls it
    // again for each scripted failure, so it must create a new message each time.
    std::function<void()> build;
    // The module the answer must reach. Zero means a request without a sender: Run stops after the
    // wire check, and no answer is waited for.
    int owner;
    MSG_TYPE type;
    const char* method;
    CatalogueServer server;
    // Compared whole with the recorded path, so it has no leading slash, and the fields of a GET
    // request are not part of it.
    const char* path;
    // Names of the request's own fields, in whatever order reads best, since the wire check sorts
    // them. The common IM fields are added there and must not be listed here.
    std::vector<std::string> sent;
    // Parameters that stay on the message and must not appear in the request. Some rows read them
    // back from the answer with GetParam.
    std::vector<std::string> kept;
    // Looks at the message that carries the answer. It may be null, as for the report without an
    // owner.
    std::function<void(IMsg*)> check;
};

// The answer's parser as the class the row expects; null, failing the row, otherwise.
template <typename Parser>
const Parser* Parsed(IMsg* message)
{
    // The cast gives null both for a message without a result and for a result of another class,
    // so one expectation covers the two.
    const auto* parser = dynamic_cast<const Parser*>(message->GetMsgResult());
    // An ASSERT cannot be used in a function that returns a value, so the caller gets the null and
    // has to test it before use. Rows that call Parsed and ignore its result check the class
    // alone.
    EXPECT_NE(parser, nullptr);
    return parser;
}

// Adds to the signed-in platform a recorder in each module that owns a row, a transaction delegate
// whose owner is the chat window's recorder, and the helpers that run and check the rows.
class RequestCatalogueTest : public SignedInPlatform
{
protected:
    void SetUp() override
    {
        // A failed ASSERT in the base leaves the base's function and nothing more, so the failure
        // has to be asked for here before the recorders and the current user are used.
        SignedInPlatform::SetUp();
        if (HasFatalFailure())
            return;
        // Every owner named in the table must be in this list. Inline looks the owner up with
        // at(), which throws for a module that has no recorder.
        for (int module : {UI_CHAT_WINDOW, UI_SETTINGS, UI_LOGIN, UI_QUICK_START, UI_MISCELLANEOUS})
        {
            // The function reads `check` when an answer arrives, not when the recorder is
            // installed. A test can therefore put in a new check for each request without touching
            // the recorders, and an empty one leaves the answer merely recorded.
            AnswerRecorder* recorder = AnswerRecorder::Install(module, seen, [this](IMsg* message) {
                if (check)
                    check(message);
            });
            recorders[module] = recorder;
        }
        // This is why each row built through `builder` names the chat window as its owner.
        builder.SetOwner(recorders.at(UI_CHAT_WINDOW));
        own = UserManager::Instance()->GetCurrentUser();
        ownJid = own->GetUserJid();
    }

    // The pattern of the windows that build their few requests themselves.
    std::function<void()> Inline(int owner, MSG_TYPE type, const char* path, std::vector<CatalogueParam> params,
                                 std::function<IMsgResult*()> parser, CatalogueServer server = CatalogueServer::Im,
                                 bool tokenCheck = true)
    {
        // Captures by copy, because the parameter list and the parser factory end with the call to
        // Inline while the returned function runs later, possibly several times. The members are
        // still reached through the fixture.
        return [=] {
            // The recorder is looked up when the request is built, so the table itself can be made
            // without one. Owner 0 gives a request with no sender.
            UiUpdateBase* sender = owner == 0 ? nullptr : recorders.at(owner);
            HttpMessage* message = http.CreateHttpMessage(sender, type);
            message->SetAddress(path);
            // Parameters that are not sent are added too. They travel with the message, so whoever
            // gets the answer can still read them.
            for (const CatalogueParam& param : params)
                message->AddParam(param.key, param.value, param.send);
            // Nothing is set for the IM server; a message goes there unless told otherwise.
            if (server == CatalogueServer::Korvex)
                message->SetServerType(SERVER_KORVEX);
            message->SetTokenCheck(tokenCheck);
            // The factory is called for each message, so a request built twice never shares a
            // result object with the earlier one.
            message->SetMsgResult(parser());
            // Comes last, since the address, the parameters, the server and the parser must all be
            // in place when the message is handed over.
            http.PostHttpMessage(message);
        };
    }

    // Follows one row in two stages: first the request as the server recorded it, then the answer
    // as the module received it. A failed ASSERT leaves this function but not the caller's loop,
    // so one broken row does not hide the results of those after it.
    void Run(const CatalogueRow& row)
    {
        SCOPED_TRACE(row.name);
        HttpTestServer& server = row.server == CatalogueServer::Im ? platform.GetIMServer() : platform.GetKorvexServer();
        // Counted before the request is built, because some rows share a path. Taking over a buyer
        // and refusing one both use takeShift, and without this start the second row would match
        // the first one's request.
        const size_t requestsBefore = server.GetRequests().size();
        // The list of answers is never cleared between rows, so the search below starts from its
        // present length.
        const size_t answersBefore = seen.size();
        bool checked = false;
        // Notes that the recorder's function ran even when the row has no check of its own.
        check = [&](IMsg* message) {
            checked = true;
            if (row.check)
                row.check(message);
        };
        row.build();
        // The engine's own user queries share the IM server; the row's request is the first
        // one to its path.
        RecordedRequest request;
        ASSERT_TRUE(WaitUntil([&] {
            // A copy for each attempt, so the loop walks a list that cannot grow under it.
            const std::vector<RecordedRequest> all = server.GetRequests();
            for (size_t i = requestsBefore; i < all.size(); ++i)
            {
                if (all[i].path == row.path)
                {
                    // Kept outside the wait, so that the fields can be checked after it has ended.
                    request = all[i];
                    return true;
                }
            }
            return false;
        }));
        // All its checks are EXPECTs, so a wrong field does not stop the answer from being
        // examined as well.
        ExpectOnTheWire(row, request);
        if (row.owner == 0)
            return;
        // User-information reports reach the same modules meanwhile; the answer is UI_CMD_HTTP_ANSWER.
        const auto answerAt = [&] {
            for (size_t i = answersBefore; i < seen.size(); ++i)
            {
                if (seen[i].command == UI_CMD_HTTP_ANSWER)
                    return i;
            }
            // The length stands for "none yet", which is what the comparison in the wait below
            // relies on.
            return seen.size();
        };
        ASSERT_TRUE(PumpUntil([&] { return answerAt() < seen.size(); }));
        // The search is repeated after the wait and finds the same entry, as answers are only
        // added at the end.
        const SeenAnswer answer = seen.at(answerAt());
        EXPECT_EQ(answer.module, row.owner);
        // The search goes by command alone. The type shows that the answer found belongs to this
        // row and not to some other request.
        EXPECT_EQ(answer.msgType, row.type);
        EXPECT_TRUE(answer.httpOk) << answer.errorText.utf8_string();
        EXPECT_TRUE(checked);
        // Until the next row puts in its own check, answers that still arrive are recorded and
        // nothing more.
        check = nullptr;
    }

    // Compares field names as a whole list, so a missing, extra or repeated field fails, and so
    // does a changed order. Values are compared here just for the common fields; a row's own
    // values are looked at in its check, where it has one.
    void ExpectOnTheWire(const CatalogueRow& row, const RecordedRequest& request)
    {
        EXPECT_EQ(request.method, row.method);
        EXPECT_EQ(request.path, row.path);
        // Looks for the account's cookie anywhere in the header, so other cookies beside it do no
        // harm. Both servers must receive it.
        EXPECT_NE(request.Header("Cookie").find(Account().cookie), std::string::npos);
        std::vector<std::string> names;
        for (const auto& field : request.Fields())
            names.push_back(field.first);
        std::vector<std::string> expected = row.sent;
        // Sorts by byte value, capitals first, so UUID comes before dealId. The recorded names are
        // left unsorted, which makes the sorted order part of what is checked.
        std::sort(expected.begin(), expected.end());
        if (row.server == CatalogueServer::Im)
        {
            // Added after the sorting because these two are expected at the end and not in their
            // alphabetical place. The signature row lists userjid and signature, so the request
            // must carry signature, userjid, im_token, api-version in that order.
            expected.push_back("im_token");
            expected.push_back("api-version");
            EXPECT_EQ(request.Field("im_token"), Account().imToken);
            EXPECT_EQ(request.Field("api-version"), "2");
        }
        else
        {
            // The login server takes the platform token, never the IM server's.
            names.erase(std::remove(names.begin(), names.end(), "token"), names.end());
        }
        EXPECT_EQ(names, expected);
        // The comparison above already rules out extra fields; this one names the parameter that
        // slipped onto the wire.
        for (const std::string& kept : row.kept)
            EXPECT_FALSE(request.HasField(kept)) << kept;
    }

    // Every request of the catalogue, with the owner each answer must reach.
    std::vector<CatalogueRow> Rows()
    {
    // Values go by position in the order of CatalogueRow's fields. Rows made with Inline give the
    // owner, type and path twice, once to build the message and once as the expectation, and the
    // two must be changed together. The numbers in the names need not be unique: 16 and 64 each
    // have two rows. The built-in calls use members of the fixture, so a table must not outlive
    // it.
    return {
        {"3 client report, no owner",
         Inline(0, MSG_COLLECT_CLIENT_USAGE, "im/versioninfo/collectclientusage",
                {{"userJid", ownJid}, {"version", "2.2.0_20160630_rc"}, {"type", "2"}, {"machineId", "00:11:22:33:44:55"},
                 {"cpu", "x86_64"}, {"mem", "8192"}, {"osVersion", "Debian 12"}, {"device", "1"}},
                [] { return new HttpResultUploadClientInfo(); }),
         0, MSG_COLLECT_CLIENT_USAGE, "POST", CatalogueServer::Im, "im/versioninfo/collectclientusage",
         {"userJid", "version", "type", "machineId", "cpu", "mem", "osVersion", "device"}, {}, nullptr},
        {"1 signature",
         Inline(UI_CHAT_WINDOW, MSG_UPDATE_SIGNATURE, "im/user/updateUserSignature",
                {{"userjid", ownJid}, {"signature", wxString::FromUTF8("今日上新")}}, [] { return new UpdateSignatureResult(); }),
         UI_CHAT_WINDOW, MSG_UPDATE_SIGNATURE, "POST", CatalogueServer::Im, "im/user/updateUserSignature", {"userjid", "signature"},
         {}, [](IMsg* m) {
             if (auto* p = Parsed<UpdateSignatureResult>(m))
             {
                 EXPECT_TRUE(p->IsSuccess());
             }
         }},
        {"2 version check, no token check",
         Inline(UI_LOGIN, MSG_CHECK_VERSION, "im/versioninfo/checkversionupdate",
                {{"version", "2.2.0_20160630_rc"}, {"device", "1"}, {"type", "2"}},
                [] { return new QueryUpdateVerInfoResult(); }, CatalogueServer::Im, false),
         UI_LOGIN, MSG_CHECK_VERSION, "POST", CatalogueServer::Im, "im/versioninfo/checkversionupdate", {"version", "device", "type"},
         {}, [](IMsg* m) {
             // The flag that Inline cleared is still clear on the message that comes back with the
             // answer.
             EXPECT_FALSE(m->GetTokenCheck());
             if (auto* p = Parsed<QueryUpdateVerInfoResult>(m))
             {
                 EXPECT_EQ(p->GetState(), "0");
             }
         }},
        {"4 feedback", [&] { builder.InsertSuggestion(nullptr, wxString::FromUTF8("希望增加快捷回复"), "13900000000"); },
         UI_CHAT_WINDOW, MSG_INSERT_SUGGESTION, "POST", CatalogueServer::Im, "im/suggest/insertSuggestion",
         {"userJid", "type", "content", "contact"}, {}, [](IMsg* m) {
             // The call passes just the text and the contact; the builder fills in the account and
             // this type itself.
             EXPECT_EQ(m->GetParam("type"), "7");
             Parsed<SuggestionResult>(m);
         }},
        {"7 phone code check",
         Inline(UI_LOGIN, MSG_PHONE_VERIFY, "auth_by_phone_number_for_im",
                {{"phone_number", "13900000000"}, {"phone_confirm_code", "123456"}, {"for_type", "im"}, {"device", "win"},
                 {"v", "1"}},
                [] { return new HttpResultPhoneVerifyByPhoneNum(); }, CatalogueServer::Korvex),
         UI_LOGIN, MSG_PHONE_VERIFY, "POST", CatalogueServer::Korvex, "auth_by_phone_number_for_im",
         {"phone_number", "phone_confirm_code", "for_type", "device", "v"}, {}, [](IMsg* m) {
             if (auto* p = Parsed<HttpResultPhoneVerifyByPhoneNum>(m))
             {
                 EXPECT_EQ(p->GetStatus(), 1);
             }
         }},
        {"9 end of service", [&] { builder.QueryServeRelation(CatalogueBuyer, true); }, UI_CHAT_WINDOW, MSG_END_SERVICE,
         "POST", CatalogueServer::Im, "im/serve/endService", {"userJid", "servedJid"}, {"needClose"}, [](IMsg* m) {
             EXPECT_EQ(m->GetParam("servedJid"), CatalogueBuyer);
             // The call's `true` becomes "1" on the message. The server is not told, but the owner
             // can still read it when the answer arrives.
             EXPECT_EQ(m->GetParam("needClose"), "1");
             if (auto* p = Parsed<HttpResultServeRelation>(m))
             {
                 EXPECT_TRUE(p->IsServing());
             }
         }},
        {"13 add friend", [&] { builder.InsertFriendsInfo(CatalogueBuyer, 0, 2); }, UI_CHAT_WINDOW, MSG_INSERT_FRIEND,
         "POST", CatalogueServer::Im, "im/friends/insertFriendsInfo", {"myJid", "friendJid", "groupType", "nickName"}, {"groupFrom"},
         [](IMsg* m) {
             // The call's last argument, 2, stays on the message for the owner; the request itself
             // does not carry it.
             EXPECT_EQ(m->GetParam("groupFrom"), "2");
             if (auto* p = Parsed<HttpResultFriends>(m))
             {
                 EXPECT_TRUE(p->IsSuccess());
             }
         }},
        {"14 move friend", [&] { builder.UpdateFriendsInfo(CatalogueBuyer, 1, 0); }, UI_CHAT_WINDOW, MSG_UPDATE_FRIEND,
         "POST", CatalogueServer::Im, "im/friends/updateFriendsInfo", {"myJid", "friendJid", "groupType", "nickName"}, {"groupFrom"},
         [](IMsg* m) { Parsed<HttpResultFriends>(m); }},
        {"15 remove friend", [&] { builder.DeleteFriendsInfo(CatalogueBuyer, 1); }, UI_CHAT_WINDOW, MSG_DELETE_FRIEND,
         "POST", CatalogueServer::Im, "im/friends/deleteFriendsInfo", {"myJid", "friendJid"}, {"groupType"}, [](IMsg* m) {
             // Here groupType is the parameter that stays behind, whereas adding and moving a
             // friend send it.
             EXPECT_EQ(m->GetParam("groupType"), "1");
             Parsed<HttpResultFriends>(m);
         }},
        {"16 buyer by nickname", [&] { builder.QueryBuyerInfoByNickname(wxString::FromUTF8("顾客")); }, UI_CHAT_WINDOW,
         MSG_SEARCH_BUYER, "POST", CatalogueServer::Im, "im/user/buyerInfoByNickname", {"sellerJid", "nickname"}, {}, [](IMsg* m) {
             if (auto* p = Parsed<SearchContactMessageResult>(m))
             {
                 // The nickname and the order lookup use different paths but the same type and the
                 // same parser, and both must find exactly one buyer.
                 ASSERT_EQ(p->GetUsers().size(), 1u);
             }
         }},
        {"16 buyer by order", [&] { builder.QueryBuyerInfoByOrderId("O-20251201-001"); }, UI_CHAT_WINDOW,
         MSG_SEARCH_BUYER, "POST", CatalogueServer::Im, "im/user/buyerInfoByOrderId", {"sellerJid", "orderId"}, {}, [](IMsg* m) {
             if (auto* p = Parsed<SearchContactMessageResult>(m))
             {
                 ASSERT_EQ(p->GetUsers().size(), 1u);
             }
         }},
        {"18 distribution",
         Inline(UI_SETTINGS, MSG_GET_SHUNT_INFO, "im/sellerDistribute/getDistributeData", {{"groupId", "1"}},
                [] { return new HttpResultGetShuntInfo(); }),
         UI_SETTINGS, MSG_GET_SHUNT_INFO, "POST", CatalogueServer::Im, "im/sellerDistribute/getDistributeData", {"groupId"}, {},
         [](IMsg* m) {
             if (auto* p = Parsed<HttpResultGetShuntInfo>(m))
             {
                 EXPECT_EQ(p->GetShuntInfos().size(), 3u);
             }
         }},
        {"19 save distribution",
         Inline(UI_SETTINGS, MSG_UPDATE_SHUNT_INFO, "im/sellerDistribute/updateDistributeData",
                {{"groupId", "1"}, {"status", "1"}, {"userjids", "helper@im.korvex.test,"}},
                [] { return new HttpResultUpdateShuntInfo(); }),
         UI_SETTINGS, MSG_UPDATE_SHUNT_INFO, "POST", CatalogueServer::Im, "im/sellerDistribute/updateDistributeData",
         {"groupId", "status", "userjids"}, {}, [](IMsg* m) { Parsed<HttpResultUpdateShuntInfo>(m); }},
        {"20 last device", [&] { builder.GetUserLastLoginDevice(CatalogueBuyer, "1"); }, UI_CHAT_WINDOW,
         MSG_GET_LAST_DEVICE, "POST", CatalogueServer::Im, "im/user/getUserLastLoginDevice", {"userJid", "device"}, {},
         [](IMsg* m) {
             if (auto* p = Parsed<HttpResultGetLastDevice>(m))
             {
                 EXPECT_EQ(p->GetDevice(), "ANDROID");
             }
         }},
        {"23 service number", [&] { builder.ChangeSellerServiceNum(20); },
         UI_CHAT_WINDOW, MSG_CHANGE_SERVICE_NUM, "POST", CatalogueServer::Im, "im/allocation/changeSellerServiceNum",
         {"userJid", "num"}, {}, [](IMsg* m) { Parsed<HttpResultServiceNum>(m); }},
        {"24 shop allocation",
         Inline(UI_QUICK_START, MSG_ALLOCATE_BY_SHOP, "im/allocation/sellerallocation", {{"busUid", "S-1"}},
                [] { return new HttpResultQueryUserByShopId(); }),
         UI_QUICK_START, MSG_ALLOCATE_BY_SHOP, "POST", CatalogueServer::Im, "im/allocation/sellerallocation", {"busUid"}, {},
         [](IMsg* m) {
             if (auto* p = Parsed<HttpResultQueryUserByShopId>(m))
             {
                 // The shop is allocated to the signed-in account itself.
                 EXPECT_EQ(p->GetUserJid(), "demo@im.korvex.test");
             }
         }},
        {"25 buyer by user id",
         Inline(UI_QUICK_START, MSG_BUYER_BY_USER_ID, "im/user/buyerInfoByUserId",
                {{"userId", "10002"}, {"isShouldNew", "1"}}, [] { return new HttpResultQueryUserByUserId(); }),
         UI_QUICK_START, MSG_BUYER_BY_USER_ID, "POST", CatalogueServer::Im, "im/user/buyerInfoByUserId", {"userId", "isShouldNew"},
         {}, [](IMsg* m) {
             if (auto* p = Parsed<HttpResultQueryUserByUserId>(m))
             {
                 EXPECT_EQ(p->GetUserJid(), CatalogueRegular);
             }
         }},
        {"26 star mark", [&] { builder.UpdateStarMark(CatalogueBuyer, 3); }, UI_CHAT_WINDOW, MSG_UPDATE_STAR_MARK, "POST",
         CatalogueServer::Im, "im/star/updateStarMark", {"servedJid", "serverJid", "starMark"}, {}, [](IMsg* m) {
             EXPECT_EQ(m->GetParam("starMark"), "3");
             // The star mark has no result class of its own and shares the one of the signature
             // request.
             Parsed<UpdateSignatureResult>(m);
         }},
        {"28 order card", [&] { builder.GetBuyerSimpleOrderInfo(CatalogueBuyer, "O-20251201-001", "M-7"); },
         UI_CHAT_WINDOW, MSG_GET_ORDER_INFO, "POST", CatalogueServer::Im, "im/seller/getBuyerSimpleOrderInfo",
         {"userJid", "orderId", "msgItemId"}, {}, [](IMsg* m) {
             if (auto* p = Parsed<HttpResultQueryOrderInfo>(m))
             {
                 EXPECT_EQ(p->GetOrderProducts().size(), 2u);
                 EXPECT_EQ(p->GetOrderReceiverName(), wxString::FromUTF8("王小明"));
             }
         }},
        {"29 product by link id",
         Inline(UI_CHAT_WINDOW, MSG_PRODUCT_BY_KXID, "im/infoforwaiter/getProductInfoByKxid",
                {{"UUID", "U-1"}, {"kxid", "KX100"}, {"userjid", CatalogueBuyer}},
                [] { return new HttpResultQueryProductInfo(); }),
         UI_CHAT_WINDOW, MSG_PRODUCT_BY_KXID, "POST", CatalogueServer::Im, "im/infoforwaiter/getProductInfoByKxid",
         {"UUID", "kxid", "userjid"}, {}, [](IMsg* m) {
             if (auto* p = Parsed<HttpResultQueryProductInfo>(m))
             {
                 // The price is text with its currency sign, not a number, so it is compared as a
                 // string.
                 EXPECT_EQ(p->GetProductCurPrice(), wxString::FromUTF8("¥59.00"));
             }
         }},
        {"30 product by deal id",
         Inline(UI_CHAT_WINDOW, MSG_PRODUCT_BY_DEAL_ID, "im/infoforwaiter/getProductInfoByDealId",
                {{"UUID", "U-2"}, {"dealId", "D300"}, {"userjid", CatalogueBuyer}},
                [] { return new HttpResultQueryProductInfo(); }),
         UI_CHAT_WINDOW, MSG_PRODUCT_BY_DEAL_ID, "POST", CatalogueServer::Im, "im/infoforwaiter/getProductInfoByDealId",
         {"UUID", "dealId", "userjid"}, {}, [](IMsg* m) {
             if (auto* p = Parsed<HttpResultQueryProductInfo>(m))
             {
                 // The same parser as for the link id. An original price that is not there must
                 // come out as an empty string.
                 EXPECT_TRUE(p->GetProductOrgPrice().empty());
             }
         }},
        {"31 phone captcha",
         Inline(UI_LOGIN, MSG_PHONE_CAPTCHA, "image_captcha/generate",
                {{"captcha", ""}, {"captcha_keywords", ""}, {"for_type", "im"}, {"device", "win"}, {"v", "1"}},
                [] { return new HttpResultGetCaptcha(); }, CatalogueServer::Korvex),
         UI_LOGIN, MSG_PHONE_CAPTCHA, "POST", CatalogueServer::Korvex, "image_captcha/generate",
         {"captcha", "captcha_keywords", "for_type", "device", "v"}, {}, [](IMsg* m) {
             if (auto* p = Parsed<HttpResultGetCaptcha>(m))
             {
                 // The keywords are tested for being there, not for a value.
                 EXPECT_FALSE(p->GetCaptchaKeywords().empty());
             }
         }},
        {"32 text the code",
         Inline(UI_LOGIN, MSG_SEND_PHONE_CODE, "send_phone_code_for_im",
                {{"keywords", "kw-1"}, {"content", "ab12"}, {"for_type", "im"}, {"device", "win"}, {"v", "1"}},
                [] { return new HttpResultPhoneVerifySendConfirmCode(); }, CatalogueServer::Korvex),
         UI_LOGIN, MSG_SEND_PHONE_CODE, "POST", CatalogueServer::Korvex, "send_phone_code_for_im",
         {"keywords", "content", "for_type", "device", "v"}, {}, [](IMsg* m) {
             if (auto* p = Parsed<HttpResultPhoneVerifySendConfirmCode>(m))
             {
                 EXPECT_EQ(p->GetStatus(), 1);
             }
         }},
        {"35 platform message",
         Inline(UI_CHAT_WINDOW, MSG_SEND_KORVEX_MSG, "im/msg/addKorvexMsg",
                {{"senderjid", ownJid}, {"accepterjid", CatalogueBuyer}, {"message", wxString::FromUTF8("您的订单已发货")}},
                [] { return new HttpResultSendKorvexMsg(); }),
         UI_CHAT_WINDOW, MSG_SEND_KORVEX_MSG, "POST", CatalogueServer::Im, "im/msg/addKorvexMsg",
         {"senderjid", "accepterjid", "message"}, {}, [](IMsg* m) { Parsed<HttpResultSendKorvexMsg>(m); }},
        {"36 login captcha",
         Inline(UI_LOGIN, MSG_LOGIN_CAPTCHA, "image_captcha/generate",
                {{"captcha", ""}, {"captcha_keywords", ""}, {"for_type", "im"}, {"device", "win"}, {"v", "1"}},
                [] { return new HttpResultGenerateCaptcha(); }, CatalogueServer::Korvex),
         UI_LOGIN, MSG_LOGIN_CAPTCHA, "POST", CatalogueServer::Korvex, "image_captcha/generate",
         {"captcha", "captcha_keywords", "for_type", "device", "v"}, {}, [](IMsg* m) {
             // This row has the same path and fields as the phone captcha but another message type
             // and another result class, so it is the type and the parser that tell the two
             // answers apart.
             if (auto* p = Parsed<HttpResultGenerateCaptcha>(m))
             {
                 // Only the image name is looked for; the rest of the address is left open.
                 EXPECT_NE(p->GetCaptchaImageUrl().Find("captcha.png"), wxNOT_FOUND);
             }
         }},
        {"37 user settings",
         Inline(UI_SETTINGS, MSG_UPDATE_USER_SETTING, "im/user/updateUserSetting",
                {{"logonStatus", "1"}, {"isBusySetting", "0"}, {"changeBusyMinutes", "10"}, {"serviceTotal", "20"},
                 {"remindType", "1"}, {"isAudio", "1"}, {"signature", ""}, {"isWelmsg", "1"}, {"welmsg", wxString::FromUTF8("欢迎")},
                 {"isBusymsg", "0"}, {"busymsg", ""}, {"isAwaymsg", "0"}, {"awaymsg", ""}, {"isAskAbout", "1"},
                 {"isEsc", "0"}, {"userjid", ownJid}, {"isAutoReply", "0"}},
                [] { return new HttpResultNoResult(); }),
         UI_SETTINGS, MSG_UPDATE_USER_SETTING, "POST", CatalogueServer::Im, "im/user/updateUserSetting",
         {"logonStatus", "isBusySetting", "changeBusyMinutes", "serviceTotal", "remindType", "isAudio", "signature",
          "isWelmsg", "welmsg", "isBusymsg", "busymsg", "isAwaymsg", "awaymsg", "isAskAbout", "isEsc", "userjid",
          "isAutoReply"},
         {}, [](IMsg* m) { Parsed<HttpResultNoResult>(m); }},
        {"39 add phrase group",
         Inline(UI_SETTINGS, MSG_ADD_PHRASE_GROUP, "im/phrasegroup/addPhraseGroup",
                {{"handletype", "1", false}, {"actionfrom", "2", false}, {"phraseType", "0"}, {"phraseForeign", "1"},
                 {"groupname", wxString::FromUTF8("售后")}},
                [] { return new ShortcutGroupAddTaskResult(); }),
         UI_SETTINGS, MSG_ADD_PHRASE_GROUP, "POST", CatalogueServer::Im, "im/phrasegroup/addPhraseGroup",
         {"phraseType", "phraseForeign", "groupname"}, {"handletype", "actionfrom"}, [](IMsg* m) {
             if (auto* p = Parsed<ShortcutGroupAddTaskResult>(m))
             {
                 // The name read from the answer equals the one the row sends, non-ASCII
                 // characters included.
                 EXPECT_EQ(p->GetGroupInfo().GetGroupname(), wxString::FromUTF8("售后"));
             }
         }},
        {"40 rename phrase group",
         Inline(UI_SETTINGS, MSG_UPDATE_PHRASE_GROUP, "im/phrasegroup/updatePhraseGroup",
                {{"handletype", "2", false}, {"actionfrom", "2", false}, {"groupuid", "G-1"}, {"groupname", "x"}},
                [] { return new ShortcutGroupAddTaskResult(); }),
         UI_SETTINGS, MSG_UPDATE_PHRASE_GROUP, "POST", CatalogueServer::Im, "im/phrasegroup/updatePhraseGroup",
         {"groupuid", "groupname"}, {"handletype", "actionfrom"}, [](IMsg* m) { Parsed<ShortcutGroupAddTaskResult>(m); }},
        {"41 delete phrase group",
         Inline(UI_SETTINGS, MSG_DELETE_PHRASE_GROUP, "im/phrasegroup/deletePhraseGroup",
                {{"handletype", "3", false}, {"actionfrom", "2", false}, {"groupuid", "G-2"}},
                [] { return new ShortcutGroupDeleteTaskResult(); }),
         UI_SETTINGS, MSG_DELETE_PHRASE_GROUP, "POST", CatalogueServer::Im, "im/phrasegroup/deletePhraseGroup", {"groupuid"},
         {"handletype", "actionfrom"}, [](IMsg* m) { Parsed<ShortcutGroupDeleteTaskResult>(m); }},
        {"42 keyword replies",
         Inline(UI_MISCELLANEOUS, MSG_GET_KEYWORD_REPLY, "im/replyMsg/getReplyMsgInfo", {{"userjid", ownJid}},
                [] { return new HttpResultGetKeyWordReply(); }),
         UI_MISCELLANEOUS, MSG_GET_KEYWORD_REPLY, "POST", CatalogueServer::Im, "im/replyMsg/getReplyMsgInfo", {"userjid"}, {},
         [](IMsg* m) {
             if (auto* p = Parsed<HttpResultGetKeyWordReply>(m))
             {
                 EXPECT_EQ(p->GetReplyMsgs().size(), 3u);
             }
         }},
        {"43 save keyword replies",
         Inline(UI_SETTINGS, MSG_SAVE_KEYWORD_REPLY, "im/replyMsg/saveReplyMsgInfo",
                {{"userjid", ownJid}, {"replyMsgs", "[]"}}, [] { return new HttpResultUpdateKeyWord(); }),
         UI_SETTINGS, MSG_SAVE_KEYWORD_REPLY, "POST", CatalogueServer::Im, "im/replyMsg/saveReplyMsgInfo", {"userjid", "replyMsgs"},
         {}, [](IMsg* m) { Parsed<HttpResultUpdateKeyWord>(m); }},
        {"46 notice settings",
         Inline(UI_SETTINGS, MSG_GET_NOTICE_SETTINGS, "im/notice/getNoticeSettings", {{"userJid", ownJid}},
                [] { return new HttpResultGetNoticeSettings(); }),
         UI_SETTINGS, MSG_GET_NOTICE_SETTINGS, "POST", CatalogueServer::Im, "im/notice/getNoticeSettings", {"userJid"}, {},
         [](IMsg* m) {
             if (auto* p = Parsed<HttpResultGetNoticeSettings>(m))
             {
                 EXPECT_EQ(p->GetNoticeSettings().size(), 4u);
             }
         }},
        {"47 save notice settings",
         Inline(UI_SETTINGS, MSG_SAVE_NOTICE_SETTINGS, "im/notice/saveNoticeSettings",
                {{"userJid", ownJid}, {"noticeSettingsList", "[]"}}, [] { return new HttpResultUpdateNoticeSettings(); }),
         UI_SETTINGS, MSG_SAVE_NOTICE_SETTINGS, "POST", CatalogueServer::Im, "im/notice/saveNoticeSettings",
         {"userJid", "noticeSettingsList"}, {}, [](IMsg* m) { Parsed<HttpResultUpdateNoticeSettings>(m); }},
        {"48 add phrase",
         Inline(UI_SETTINGS, MSG_ADD_PHRASE, "im/phrase/addPhrase",
                {{"handletype", "1", false}, {"actionfrom", "2", false}, {"groupuid", "G-1"},
                 {"phraseContent", wxString::FromUTF8("亲，在的[表情:微笑]")}, {"phraseType", "0"}, {"phraseForeign", "1"},
                 {"phraseRemark", ""}},
                [] { return new ShortcutPhraseAddTaskResult(); }),
         UI_SETTINGS, MSG_ADD_PHRASE, "POST", CatalogueServer::Im, "im/phrase/addPhrase",
         {"groupuid", "phraseContent", "phraseType", "phraseForeign", "phraseRemark"}, {"handletype", "actionfrom"},
         [](IMsg* m) { Parsed<ShortcutPhraseAddTaskResult>(m); }},
        {"49 change phrase",
         Inline(UI_SETTINGS, MSG_UPDATE_PHRASE, "im/phrase/updatePhrase",
                {{"handletype", "2", false}, {"actionfrom", "2", false}, {"groupuid", "G-1"}, {"phraseuid", "PH-1"},
                 {"phraseContent", "x"}, {"phraseType", "0"}, {"phraseForeign", "1"}, {"phraseRemark", ""},
                 {"handletypedelete", "0", false}, {"groupuiddelete", ""}, {"indexdelete", ""}},
                [] { return new ShortcutPhraseAddTaskResult(); }),
         UI_SETTINGS, MSG_UPDATE_PHRASE, "POST", CatalogueServer::Im, "im/phrase/updatePhrase",
         {"groupuid", "phraseuid", "phraseContent", "phraseType", "phraseForeign", "phraseRemark", "groupuiddelete",
          "indexdelete"},
         {"handletype", "actionfrom", "handletypedelete"}, [](IMsg* m) { Parsed<ShortcutPhraseAddTaskResult>(m); }},
        {"50 delete phrase",
         Inline(UI_SETTINGS, MSG_DELETE_PHRASE, "im/phrase/deletePhrase",
                {{"handletype", "3", false}, {"actionfrom", "2", false}, {"groupuid", "G-1", false},
                 {"indexGroupDelete", "0", false}, {"phraseuid", "PH-2"}},
                [] { return new ShortcutPhraseDeleteTaskResult(); }),
         UI_SETTINGS, MSG_DELETE_PHRASE, "POST", CatalogueServer::Im, "im/phrase/deletePhrase", {"phraseuid"},
         {"handletype", "actionfrom", "groupuid", "indexGroupDelete"}, [](IMsg* m) { Parsed<ShortcutPhraseDeleteTaskResult>(m); }},
        {"51 all phrases",
         Inline(UI_SETTINGS, MSG_FIND_PHRASES, "im/phrasegroup/findPhraseGroupAndPhrase",
                {{"actionfrom", "1", false}, {"typePersonal", "0"}, {"foreignPersonal", "1"}, {"typeGroup", "1"},
                 {"foreignGroup", "1"}, {"typeImport", "2"}, {"foreignImport", "1"}, {"realActionfrom", "1", false},
                 {"update_import", "1", false}, {"update_team", "1", false}, {"update_person", "1", false}},
                [] { return new ShortcutPhraseQueryTaskResult(); }),
         UI_SETTINGS, MSG_FIND_PHRASES, "POST", CatalogueServer::Im, "im/phrasegroup/findPhraseGroupAndPhrase",
         {"typePersonal", "foreignPersonal", "typeGroup", "foreignGroup", "typeImport", "foreignImport"},
         {"actionfrom", "realActionfrom", "update_import", "update_team", "update_person"}, [](IMsg* m) {
             if (auto* p = Parsed<ShortcutPhraseQueryTaskResult>(m))
             {
                 EXPECT_EQ(p->GetPhraseData().GetGroups(ShortcutPhraseData::PERSONAL_GROUP).size(), 2u);
             }
         }},
        {"52 served buyer", [&] { builder.GetServedInfo(CatalogueBuyer, ownJid); }, UI_CHAT_WINDOW, MSG_GET_SERVED_INFO,
         "POST", CatalogueServer::Im, "im/seller/getServedInfo", {"idType", "servedJid", "serverJid", "busUid", "servedIdType"}, {},
         [](IMsg* m) {
             // The call gives two accounts while five fields go out; the builder adds the rest,
             // this one among them.
             EXPECT_EQ(m->GetParam("servedIdType"), "1");
             if (auto* p = Parsed<ServiceGetServeInfoResult>(m))
             {
                 EXPECT_TRUE(p->GetServeInfo().IsOk());
                 EXPECT_EQ(p->GetServeInfo().GetClient(), "ANDROID");
             }
         }},
        {"54 served products", [&] { builder.GetProductInfo(CatalogueBuyer, ownJid); }, UI_CHAT_WINDOW,
         MSG_GET_PRODUCT_INFO, "POST", CatalogueServer::Im, "im/seller/getProductInfo", {"servedJid", "serverJid"}, {},
         [](IMsg* m) {
             if (auto* p = Parsed<ServiceGetProductsInfoResult>(m))
             {
                 EXPECT_EQ(p->GetProductsInfo().GetOrderId(), "O-20251201-001");
                 EXPECT_EQ(p->GetProductsInfo().GetProducts().size(), 2u);
             }
         }},
        {"55 buyer history pages", [&] { builder.QueryMessagePageCount(CatalogueBuyer, noTime); }, UI_CHAT_WINDOW,
         MSG_GROUP_HISTORY_PAGE_COUNT, "POST", CatalogueServer::Im, "im/chatMessage/getGroupMessagePageCount",
         {"userjid", "groupId", "idtype", "maxRow"}, {}, [](IMsg* m) {
             if (auto* p = Parsed<GroupMessageHistoryPageQueryResult>(m))
             {
                 // The numbers belong together: 300 messages at 60 to a page make 5 pages.
                 EXPECT_EQ(p->GetPageCount(), 5);
                 EXPECT_EQ(p->GetTotal(), 300);
                 // 0 for a query without a keyword; the next row searches for one and expects 1.
                 EXPECT_EQ(p->GetSearchFlag(), 0);
             }
         }},
        {"56 buyer history page", [&] { builder.QueryMessagePageWithKeyword(CatalogueBuyer, wxString::FromUTF8("包邮"), noTime, 0); },
         UI_CHAT_WINDOW, MSG_GROUP_HISTORY_PAGE, "POST", CatalogueServer::Im, "im/chatMessage/queryGroupMessage",
         {"userjid", "groupId", "idtype", "maxRow", "keyWord", "nowPage"}, {}, [](IMsg* m) {
             if (auto* p = Parsed<GroupMessageHistoryQueryResult>(m))
             {
                 EXPECT_EQ(p->GetSearchFlag(), 1);
                 // No match is still a good answer: the parser is there and its list is empty.
                 EXPECT_TRUE(p->GetMessages().empty());
             }
         }},
        {"57 colleague history pages", [&] { builder.QueryMessagePageCount(CatalogueColleague, wxDateTime::Now()); },
         UI_CHAT_WINDOW, MSG_HISTORY_PAGE_COUNT, "POST", CatalogueServer::Im, "im/chatMessage/getMessagePageCount",
         {"userjid1", "userjid2", "maxRow"}, {"beginTime"}, [](IMsg* m) {
             if (auto* p = Parsed<MessageHistoryPageQueryResult>(m))
             {
                 // 40 messages fill less than one page of 60, and the part page counts as a whole
                 // one.
                 EXPECT_EQ(p->GetPageCount(), 1);
                 EXPECT_EQ(p->GetTotal(), 40);
             }
         }},
        {"58 colleague history page", [&] { builder.QueryMessagePage(CatalogueColleague, noTime, 0); }, UI_CHAT_WINDOW,
         MSG_HISTORY_PAGE, "POST", CatalogueServer::Im, "im/chatMessage/queryMessage", {"userjid1", "userjid2", "maxRow", "nowPage"},
         {}, [](IMsg* m) {
             if (auto* p = Parsed<MessageHistoryQueryResult>(m))
             {
                 const auto messages = p->GetMessages();
                 // An ASSERT, because front() and back() below may not be called on an empty list.
                 // It leaves this function alone, and Run goes on.
                 ASSERT_EQ(messages.size(), 40u);
                 EXPECT_EQ(messages.front().GetDirection(), Message::Received);
                 EXPECT_EQ(messages.back().GetDirection(), Message::Sent);
             }
         }},
        {"59 newest messages", [&] { builder.QueryUnreadMessages(CatalogueRegular); }, UI_CHAT_WINDOW,
         MSG_LATEST_MESSAGES, "GET", CatalogueServer::Im, "im/chatMessage/queryDiffMessage", {"userJid", "maxCount", "isReverse"},
         {}, [](IMsg* m) {
             if (auto* p = Parsed<MessageSellerHistoryQueryResult>(m))
             {
                 const auto messages = p->GetMessages();
                 // Three is the number the delegate asks for when nothing is unread, and the check
                 // also guards back() below.
                 ASSERT_EQ(messages.size(), 3u);
                 EXPECT_EQ(messages.back().GetSeqId(), "240");
             }
         }},
        {"60 messages after the last held", [&] {
             // The registry's unread state decides between the two diff-message forms; set
             // here, since user-information replies rewrite the record meanwhile.
             buyer->SetHasUnReadMsg(true);
             // With a last sequence on record the request carries beginSeq; with an empty one the
             // field is left out, as the choices test below shows.
             buyer->SetLastSeq("250");
             builder.QueryMessagesAfterLastSeq(CatalogueBuyer, true);
         },
         UI_CHAT_WINDOW, MSG_MESSAGES_AFTER_SEQ, "GET", CatalogueServer::Im, "im/chatMessage/queryDiffMessage",
         {"userJid", "beginSeq", "maxCount", "isReverse"}, {"isAtEnd"}, [](IMsg* m) {
             // Comes from the `true` in the call and stays on the message, so the owner can tell
             // this answer from one asked for away from the end.
             EXPECT_EQ(m->GetParam("isAtEnd"), "1");
             if (auto* p = Parsed<MessageSellerHistoryQueryResult>(m))
             {
                 const auto messages = p->GetMessages();
                 ASSERT_EQ(messages.size(), 20u);
                 // Fits the newest twenty of the 300 messages counted for this buyer, 300 - 20 + 1
                 // = 281, and not the twenty that follow 250.
                 EXPECT_EQ(messages.front().GetSeqId(), "281");
             }
         }},
        {"63 offer a buyer",
         [&] { builder.PutShift(ownJid, CatalogueBuyer, CatalogueColleague, "T-1", wxString::FromUTF8("老客户"), "2", "9"); },
         UI_CHAT_WINDOW, MSG_PUT_SHIFT, "POST", CatalogueServer::Im, "im/shift/putShift", {"serverJid", "servedJid", "newServerJid"},
         {"Id", "inputText", "extendShiftServeType", "extendShiftGroupId"}, [](IMsg* m) {
             // Only the three accounts are sent. The id, the text, the serve type and the group
             // stay on the message, so the owner has them when the answer comes.
             EXPECT_EQ(m->GetParam("Id"), "T-1");
             EXPECT_EQ(m->GetParam("extendShiftServeType"), "2");
             EXPECT_EQ(m->GetParam("extendShiftGroupId"), "9");
             if (auto* p = Parsed<HttpResultRegisterTransfer>(m))
             {
                 EXPECT_TRUE(p->IsSuccess());
             }
         }},
        {"64 take over a buyer",
         [&] { builder.TakeShift(ownJid, CatalogueColleague, "newbuyer@im.korvex.test", "", "1", "7", "1"); },
         UI_CHAT_WINDOW, MSG_TAKE_SHIFT, "POST", CatalogueServer::Im, "im/shift/takeShift",
         {"serverJid", "oldServerJid", "servedJid", "status"}, {"inputText", "extendShiftServeType", "extendShiftGroupId"},
         [](IMsg* m) { Parsed<HttpResultTakeTransfer>(m); }},
        {"64 refuse a buyer",
         [&] { builder.TakeShift(ownJid, CatalogueColleague, "walkin@im.korvex.test", wxString::FromUTF8("忙"), "1", "7", "0"); },
         UI_CHAT_WINDOW, MSG_TAKE_SHIFT, "POST", CatalogueServer::Im, "im/shift/takeShift",
         {"serverJid", "oldServerJid", "servedJid", "status"}, {"inputText", "extendShiftServeType", "extendShiftGroupId"},
         [](IMsg* m) {
             // The call's last argument is the status: 1 takes the buyer over, 0 refuses.
             EXPECT_EQ(m->GetParam("status"), "0");
             EXPECT_EQ(m->GetParam("extendShiftGroupId"), "7");
             if (auto* p = Parsed<HttpResultTakeTransfer>(m))
             {
                 // A refusal that the server accepts is a success too; the outcome itself is
                 // checked on the platform at the end of the first test.
                 EXPECT_TRUE(p->IsSuccess());
             }
         }},
    };
    }

    // The registry must know the buyers and the colleague before history is asked for.
    void AwaitRegistry()
    {
    // The registry fills from the team, the friends and the recent contacts after the login.
    ASSERT_TRUE(WaitUntil([] {
        // All three have to be found in the same attempt; a single missing one means another try.
        for (const char* jid : {CatalogueBuyer, CatalogueRegular, CatalogueColleague})
        {
            if (!UserManager::Instance()->GetUser(jid))
                return false;
        }
        return true;
    }));
    // Kept for the row that sets the unread mark and the last sequence on this record just before
    // its request.
    buyer = UserManager::Instance()->GetUser(CatalogueBuyer);
    ASSERT_TRUE(buyer != nullptr);
    ASSERT_TRUE(UserManager::Instance()->GetUser(CatalogueRegular) != nullptr);
    // Checked here so that a peer with unread messages fails at once, and not as a time-out in the
    // row for the newest messages.
    ASSERT_FALSE(UserManager::Instance()->GetUser(CatalogueRegular)->GetHasUnReadMsg());
    // Without this, the later check that the service has ended would pass even if it had never
    // begun.
    ASSERT_TRUE(platform.IsServing(Account().jid, CatalogueBuyer));

    }

    HttpUiDelegate& http = MainUi::Instance()->GetHttpDelegate();
    HttpTranscationDelegate builder;
    // From module id to its recorder, filled in SetUp and read when a request is built.
    std::map<int, AnswerRecorder*> recorders;
    std::shared_ptr<UserInfo> own;
    wxString ownJid;
    // Null until AwaitRegistry has succeeded.
    std::shared_ptr<UserInfo> buyer;
    // A default wxDateTime is not a valid time; the rows pass it where history is asked for
    // without a begin time.
    const wxDateTime noTime;
    // Shared by all the recorders. Whoever waits for an answer notes the length first and looks
    // only at what was added after it.
    std::vector<SeenAnswer> seen;
    // Called by each recorder for its messages while set. The failure and choices tests leave it
    // empty, so the rows' own checks do not run there.
    std::function<void(IMsg*)> check;
};
}

// Runs the table in order, then looks at what the requests left behind on the platform.
TEST_F(RequestCatalogueTest, EveryRequestReachesItsServerAndItsAnswerItsOwner)
{
    AwaitRegistry();
    // AwaitRegistry's ASSERTs return from AwaitRegistry and not from the test, so the test has to
    // stop itself before rows use a buyer that may be null.
    if (HasFatalFailure())
        return;
    for (const CatalogueRow& row : Rows())
        Run(row);

    // Ending the service, taking one buyer over and refusing another reached the platform.
    EXPECT_FALSE(platform.IsServing(Account().jid, CatalogueBuyer));
    EXPECT_TRUE(platform.IsServing(Account().jid, "newbuyer@im.korvex.test"));
    EXPECT_FALSE(platform.IsServing(Account().jid, "walkin@im.korvex.test"));
    // The report has no owner, so its answer must not turn up in any module. The check stands at
    // the end so that answers which came in during the other rows are covered too.
    for (const SeenAnswer& answer : seen)
        EXPECT_NE(answer.msgType, MSG_COLLECT_CLIENT_USAGE);
    std::vector<std::string> answers;
    for (const RecordedRequest& request : platform.GetIMServer().GetRequests())
    {
        if (request.path == "im/shift/takeShift")
            answers.push_back(request.Field("status"));
    }
    // Taking over comes before refusing in the table, hence 1 and then 0. The exact list also
    // shows that neither request was sent twice.
    EXPECT_EQ(answers, (std::vector<std::string>{"1", "0"}));
}

// Sends five rows through five kinds of failure. The server error code is skipped for the one
// Korvex row, which makes 4 x 5 + 4 = 24 requests, and each must reach its owner marked as failed
// and with the right text.
TEST_F(RequestCatalogueTest, ScriptedFailuresReachTheOwnerAsFailuresWithTheEngineTexts)
{
    AwaitRegistry();
    if (HasFatalFailure())
        return;
    struct Failure
    {
        const char* name;
        // A template: it is copied for each use, because a late one is tied to a gate of its own.
        CannedReply reply;
        // The whole text the user would be shown, as UTF-8. Replies of the wrong shape, whatever
        // their HTTP status, and replies that are too large share one text.
        const char* errorText;
        bool imOnly;
        // The reply waits until the client gave up on it.
        bool late = false;
    };
    // The oversized body is well-formed JSON with a matching content type, one string of 17 * 1024
    // * 1024 characters in an array, so that its size and not its shape is what gets it refused.
    // The HTML page with status 200 does the opposite: the status is good and the body is not.
    const std::vector<Failure> failures = {
        {"HTTP 500 page", CannedReply::Raw(500, "<html><body>Internal Server Error</body></html>"), "数据格式错误",
         false},
        {"HTML page with 200", CannedReply::Raw(200, "<html><body>维护中</body></html>"), "数据格式错误", false},
        {"server error code", CannedReply::Envelope(500, web::json::value::object(), "系统繁忙"), "服务器返回错误：系统繁忙", true},
        {"past the time-out", CannedReply::Envelope(200), "连接服务器超时", false, true},
        {"past the size bound", CannedReply::Raw(200, "[\"" + std::string(17 * 1024 * 1024, 'x') + "\"]", "application/json"),
         "数据格式错误", false},
    };
    // Must match the rows' names exactly. The choice covers POST and GET on the IM server as well
    // as one request to Korvex.
    const std::vector<std::string> picked = {"9 end of service", "28 order card", "52 served buyer", "59 newest messages",
                                             "36 login captcha"};
    for (const CatalogueRow& row : Rows())
    {
        if (std::find(picked.begin(), picked.end(), row.name) == picked.end())
            continue;
        for (const Failure& failure : failures)
        {
            if (failure.imOnly && row.server != CatalogueServer::Im)
                continue;
            SCOPED_TRACE(std::string(row.name) + ": " + failure.name);
            HttpTestServer& server = row.server == CatalogueServer::Im ? platform.GetIMServer() : platform.GetKorvexServer();
            auto gate = std::make_shared<ReplyGate>();
            // The failures are const and used again for the next row, so the gate is attached to a
            // copy.
            CannedReply reply = failure.reply;
            if (failure.late)
                reply.HeldBy(gate);
            // Only the late reply waits out a short time-out; the others, a 17 MB body among
            // them, get the time a loaded machine needs to deliver them.
            client->SetHttpTimeout(failure.late ? std::chrono::milliseconds(500) : std::chrono::seconds(30));
            // Scripted before the request is built, or the server could answer it in its usual way
            // first.
            server.AnswerOnce(row.path, reply);
            const size_t before = seen.size();
            // No check is set in this test, so the rows' expectations of a good answer stay out of
            // it.
            row.build();
            ASSERT_TRUE(PumpUntil([&] {
                for (size_t i = before; i < seen.size(); ++i)
                {
                    if (seen[i].command == UI_CMD_HTTP_ANSWER)
                        return true;
                }
                return false;
            }));
            // Goes through all new entries, so a second HTTP answer that came in by then would
            // have to be the same failure as the first.
            for (size_t i = before; i < seen.size(); ++i)
            {
                if (seen[i].command != UI_CMD_HTTP_ANSWER)
                    continue;
                EXPECT_EQ(seen[i].module, row.owner);
                EXPECT_EQ(seen[i].msgType, row.type);
                EXPECT_FALSE(seen[i].httpOk);
                EXPECT_EQ(seen[i].errorText, wxString::FromUTF8(failure.errorText));
            }
            // Opened after the client has reported its time-out, so the held reply cannot arrive
            // early enough to count as an answer. For the other failures nothing waits at the
            // gate.
            gate->Open();
        }
    }
}

// Changes one peer's id type, unread mark and last sequence and checks which request the delegate
// makes of them, or that it makes none.
TEST_F(RequestCatalogueTest, HistoryAndUnreadChoices)
{
    AwaitRegistry();
    if (HasFatalFailure())
        return;
    // The delegate is given just the jid, so the settings made through this pointer reach it by
    // way of the registry.
    auto peer = std::make_shared<UserInfo>("peer@im.korvex.test");
    UserManager::Instance()->SetUser(peer->GetUserJid(), peer);
    // The arguments run day, month, year, hour, minute, second; on the wire the year comes first
    // and the hours are two digits.
    const wxDateTime begin(1, wxDateTime::Dec, 2025, 8, 30, 0);
    struct Choice
    {
        const char* name;
        // Measured against the account's own id type, which is 2. A peer of type 1 gets the shop's
        // form of the history request, peers of type 2 and 3 the personal one.
        int peerIdType;
        bool unread;
        // Empty means that no sequence is held yet.
        const char* lastSeq;
        std::function<void()> act;
        // Empty: nothing may be sent.
        std::string path;
        // Names with the values they must have. This is not the full list of fields: one that is
        // in neither list goes unnoticed.
        std::vector<std::pair<std::string, std::string>> fields;
        std::vector<std::string> absent;
    };
    const std::string diff = "im/chatMessage/queryDiffMessage";
    // The begin time goes out in the shop's form and in a keyword search, but not in the personal
    // form without a keyword. For messages after the last sequence, being at the end turns
    // isReverse from 0 to 1, while beginSeq depends on whether a sequence is held. The calls refer
    // to `begin` and `peer`, which therefore stand before the table.
    const std::vector<Choice> choices = {
        {"unknown peer", 1, false, "", [&] { builder.QueryMessagePageCount("stranger@im.korvex.test", begin); }, "", {}, {}},
        {"buyer below the own id type takes the shop's form with the begin time", 1, false, "",
         [&] { builder.QueryMessagePage(peer->GetUserJid(), begin, 2); }, "im/chatMessage/queryGroupMessage",
         {{"userjid", "peer@im.korvex.test"}, {"groupId", "1"}, {"idtype", "2"}, {"nowPage", "2"},
          {"beginTime", "2025-12-01 08:30:00"}},
         {"keyWord"}},
        {"same id type takes the personal form without a begin time", 2, false, "",
         [&] { builder.QueryMessagePageCount(peer->GetUserJid(), begin); }, "im/chatMessage/getMessagePageCount",
         {{"userjid1", "demo@im.korvex.test"}, {"userjid2", "peer@im.korvex.test"}, {"maxRow", "60"}},
         {"beginTime", "keyWord"}},
        {"keyword search in the personal form keeps the begin time", 3, false, "",
         [&] { builder.QueryMessagePageCountWithKeyword(peer->GetUserJid(), wxString::FromUTF8("发货"), begin); },
         "im/chatMessage/getMessagePageCount",
         {{"keyWord", "发货"}, {"beginTime", "2025-12-01 08:30:00"}}, {}},
        {"nothing unread takes the newest three", 1, false, "", [&] { builder.QueryUnreadMessages(peer->GetUserJid()); },
         diff, {{"userJid", "peer@im.korvex.test"}, {"maxCount", "3"}, {"isReverse", "0"}}, {"beginSeq"}},
        {"unread leaves the newest three alone", 1, true, "", [&] { builder.QueryUnreadMessages(peer->GetUserJid()); },
         "", {}, {}},
        {"nothing unread asks nothing after the last", 1, false, "9",
         [&] { builder.QueryMessagesAfterLastSeq(peer->GetUserJid(), true); }, "", {}, {}},
        {"unread without a last sequence, at the end", 1, true, "",
         [&] { builder.QueryMessagesAfterLastSeq(peer->GetUserJid(), true); }, diff,
         {{"maxCount", "20"}, {"isReverse", "1"}}, {"beginSeq", "isAtEnd"}},
        {"unread after a last sequence, not at the end", 1, true, "9",
         [&] { builder.QueryMessagesAfterLastSeq(peer->GetUserJid(), false); }, diff,
         {{"beginSeq", "9"}, {"maxCount", "20"}, {"isReverse", "0"}}, {"isAtEnd"}},
    };
    for (const Choice& choice : choices)
    {
        SCOPED_TRACE(choice.name);
        // All three settings are made anew for each case, so no case depends on the one before it.
        peer->SetIdType(choice.peerIdType);
        peer->SetHasUnReadMsg(choice.unread);
        peer->SetLastSeq(choice.lastSeq);
        const size_t before = platform.GetIMServer().GetRequests().size();
        choice.act();
        // A request that must not go out is checked against one that must, sent after it.
        const std::string awaited = choice.path.empty() ? "im/user/getUserLastLoginDevice" : choice.path;
        // This path lies outside im/chatMessage/, so the request sent as a marker is not itself
        // taken for one that should have stayed away.
        if (choice.path.empty())
            builder.GetUserLastLoginDevice("sentinel@im.korvex.test", "1");
        // The engine's own user queries share the server; only the awaited path counts.
        std::vector<RecordedRequest> since;
        // Fills `since` anew at each attempt, so after the wait it holds the very requests among
        // which the awaited one was found.
        const auto found = [&] {
            const std::vector<RecordedRequest> all = platform.GetIMServer().GetRequests();
            // The recorded list only grows, so `before` is never past its end.
            since.assign(all.begin() + static_cast<long>(before), all.end());
            return std::any_of(since.begin(), since.end(), [&](const RecordedRequest& r) { return r.path == awaited; });
        };
        ASSERT_TRUE(WaitUntil(found));
        // The wait has just found this path in `since`, so the search cannot come back
        // empty-handed and its result can be dereferenced.
        const RecordedRequest request =
            *std::find_if(since.begin(), since.end(), [&](const RecordedRequest& r) { return r.path == awaited; });
        if (choice.path.empty())
        {
            // Any history or unread request counts as a fault here, not just the form that the
            // case might have led to.
            for (const RecordedRequest& other : since)
                EXPECT_EQ(other.path.find("im/chatMessage/"), std::string::npos) << other.path;
            // The request in hand is the marker, and the case has no fields to compare with it.
            continue;
        }
        for (const auto& [key, value] : choice.fields)
            EXPECT_EQ(request.Field(key), value) << key;
        for (const std::string& key : choice.absent)
            EXPECT_FALSE(request.HasField(key)) << key;
    }
}

// Posts a pull for missed messages straight to the client, past the delegates the other tests use,
// and expects the answer in the chat window's module.
TEST_F(RequestCatalogueTest, AGapPulledByTheEngineComesBackToTheChatWindow)
{
    size_t pulled = 0;
    // Casts by itself and not through Parsed, so a message with another kind of result leaves the
    // count alone and does not fail the test.
    check = [&pulled](IMsg* message) {
        if (auto* parser = dynamic_cast<const MessageSellerHistoryQueryResult*>(message->GetMsgResult()))
            pulled = parser->GetMessages().size();
    };
    // Built as the chat-connection delegate builds it: no sender, module 1 set directly.
    auto* message = new HttpMessage(MSG_PULL_MISSED_MESSAGES);
    // With no sender on the message, this id is what leads the answer to the chat window.
    message->SetUiId(UI_CHAT_WINDOW);
    message->SetAddress("im/chatMessage/queryDiffMessage");
    // Makes it a GET, like the other requests to this path.
    message->UsePost(false);
    for (const auto& [key, value] : std::vector<std::pair<const char*, const char*>>{
             {"userJid", CatalogueBuyer}, {"beginSeq", "10"}, {"endSeq", "14"}, {"maxCount", "60"}, {"isReverse", "1"}})
        message->AddParam(key, value, true);
    message->SetMsgResult(new MessageSellerHistoryQueryResult(CatalogueBuyer));
    // The message must be complete by now; the test does not touch it again after handing it over.
    client->PostPuller(message);

    ASSERT_TRUE(PumpUntil([&] {
        return std::any_of(seen.begin(), seen.end(), [](const SeenAnswer& answer) {
            return answer.msgType == MSG_PULL_MISSED_MESSAGES;
        });
    }));
    // The same search as in the wait, which has just succeeded, so the result is an entry and not
    // the end of the list.
    const auto answer = std::find_if(seen.begin(), seen.end(), [](const SeenAnswer& a) {
        return a.msgType == MSG_PULL_MISSED_MESSAGES;
    });
    EXPECT_EQ(answer->module, UI_CHAT_WINDOW);
    EXPECT_TRUE(answer->httpOk);
    // From 10 to 14 gives four messages and not five, so only one end of the range is included: 14
    // - 10 = 4.
    EXPECT_EQ(pulled, 4u);
}
