/*
 * Registers a default handler for each service path and computes the answers from the data set or
 * the serving registry. Look-ups only read the data set; ending a service and taking over a
 * transfer act on the registry, which the handlers share by reference. The replies use the
 * envelope code 200 even for a refusal or an unknown buyer, so a client has to read the outcome
 * from the data: a status number, a flag, a text, or an empty or null value.
 */
#include "ServiceReplies.h"

namespace
{
using web::json::value;

// A colleague is an account's own jid or a member of a team of any account; the search is not
// limited to the team of the one who asks.
bool ServiceKnowsColleague(const TestDataSet& data, const std::string& jid)
{
    for (const TestAccount& account : data.accounts)
    {
        if (account.jid == jid)
            return true;
        for (const TestTeam& team : account.teams)
        {
            for (const TestTeamMember& member : team.members)
            {
                if (member.jid == jid)
                    return true;
            }
        }
    }
    return false;
}

bool ServiceHasOrder(const TestDataSet& data, const std::string& buyerJid)
{
    for (const TestOrder& order : data.orders)
    {
        if (order.buyerJid == buyerJid)
            return true;
    }
    return false;
}

// The status sits inside the envelope's data, so a refusal is status 0 under code 200.
CannedReply ServiceStatus(int status)
{
    value reply = value::object();
    reply["status"] = value::number(status);
    return CannedReply::Envelope(200, reply);
}

CannedReply ServiceFlag(bool done)
{
    return CannedReply::Envelope(200, value::boolean(done));
}
}

// The handlers keep references to the data set and the registry, not copies, so an answer reflects
// what these hold when the request arrives.
void ServiceReplies::Install(HttpTestServer& imServer, const TestDataSet& data, TestServeRegistry& serving)
{
    imServer.SetDefaultHandler("im/seller/getServedInfo",
                               [&data](const RecordedRequest& request) { return ServedInfo(data, request); });
    imServer.SetDefaultHandler("im/serve/endService",
                               [&serving](const RecordedRequest& request) { return EndService(serving, request); });
    imServer.SetDefaultHandler("im/shift/putShift",
                               [&data](const RecordedRequest& request) { return PutShift(data, request); });
    imServer.SetDefaultHandler("im/shift/takeShift",
                               [&serving](const RecordedRequest& request) { return TakeShift(serving, request); });
    imServer.SetDefaultHandler("im/user/getUserLastLoginDevice",
                               [&data](const RecordedRequest& request) { return LastDevice(data, request); });
    // One handler serves both paths, because BuyerLookup reads the nickname and the order id and
    // ignores whichever is empty.
    for (const char* path : {"im/user/buyerInfoByNickname", "im/user/buyerInfoByOrderId"})
        imServer.SetDefaultHandler(path, [&data](const RecordedRequest& request) { return BuyerLookup(data, request); });
    imServer.SetDefaultHandler("im/allocation/sellerallocation",
                               [&data](const RecordedRequest& request) { return ShopAllocation(data, request); });
    imServer.SetDefaultHandler("im/user/buyerInfoByUserId",
                               [&data](const RecordedRequest& request) { return BuyerByUserId(data, request); });
    for (const char* path : {"im/friends/insertFriendsInfo", "im/friends/updateFriendsInfo",
                             "im/friends/deleteFriendsInfo"})
    {
        // Insert, update and delete are confirmed whenever a friend is named, but nothing is
        // stored, so the data set's contacts stay as they were.
        imServer.SetDefaultHandler(path, [](const RecordedRequest& request) {
            return ServiceFlag(!request.Field("friendJid").empty());
        });
    }
    for (const char* path : {"im/star/updateStarMark", "im/user/updateUserSignature", "im/msg/addKorvexMsg"})
        imServer.SetDefaultHandler(path, [](const RecordedRequest&) { return ServiceFlag(true); });
    for (const char* path : {"im/suggest/insertSuggestion", "im/allocation/changeSellerServiceNum"})
        imServer.SetDefaultHandler(path, [](const RecordedRequest&) { return CannedReply::Envelope(200); });
    imServer.SetDefaultHandler("im/versioninfo/collectclientusage", [](const RecordedRequest&) {
        value reply = value::object();
        reply["result"] = value::string("ok");
        return CannedReply::Envelope(200, reply);
    });
}

// The first record with that jid wins. The phone is left out when the record has none, while the
// other fields are sent even if empty.
CannedReply ServiceReplies::ServedInfo(const TestDataSet& data, const RecordedRequest& request)
{
    for (const TestServedBuyer& served : data.servedBuyers)
    {
        if (served.buyerJid != request.Field("servedJid"))
            continue;
        value record = value::object();
        if (!served.phone.empty())
            record["phone_number"] = value::string(served.phone);
        record["lastservernick"] = value::string(served.lastServerNick);
        record["loginLink"] = value::string(served.loginLink);
        record["device"] = value::string(served.device);
        record["lastServerTimeDesc"] = value::string(served.lastServerTimeDesc);
        record["isRedLastServerTime"] = value::number(served.isRedLastServerTime);
        return CannedReply::Envelope(200, record);
    }
    return CannedReply::Envelope(200, value::null());
}

CannedReply ServiceReplies::EndService(TestServeRegistry& serving, const RecordedRequest& request)
{
    const bool ended = serving.EndService(request.Field("userJid"), request.Field("servedJid"));
    value reply = value::object();
    // The result is the text "true" or "false", not a JSON boolean.
    reply["results"] = value::string(ended ? "true" : "false");
    return CannedReply::Envelope(200, reply);
}

// This only checks that the receiver is known; the buyer changes hands later, when TakeShift gets
// status "1".
CannedReply ServiceReplies::PutShift(const TestDataSet& data, const RecordedRequest& request)
{
    return ServiceStatus(ServiceKnowsColleague(data, request.Field("newServerJid")) ? 1 : 0);
}

CannedReply ServiceReplies::TakeShift(TestServeRegistry& serving, const RecordedRequest& request)
{
    const std::string status = request.Field("status");
    if (status == "1")
    {
        serving.Move(request.Field("oldServerJid"), request.Field("serverJid"), request.Field("servedJid"));
        return ServiceStatus(1);
    }
    // A refusal is itself a successful request, so "0" is answered with status 1; another value
    // such as "2" gets status 0.
    return ServiceStatus(status == "0" ? 1 : 0);
}

// Served buyers are searched before accounts, so a jid found in both gets the buyer's recorded
// device. Team members are not searched: one who has no account or served record of their own gets
// the empty text.
CannedReply ServiceReplies::LastDevice(const TestDataSet& data, const RecordedRequest& request)
{
    const std::string jid = request.Field("userJid");
    for (const TestServedBuyer& served : data.servedBuyers)
    {
        if (served.buyerJid == jid)
            return CannedReply::Envelope(200, value::string(served.device));
    }
    for (const TestAccount& account : data.accounts)
    {
        if (account.jid == jid)
            return CannedReply::Envelope(200, value::string("WINDOWSDESKTOP"));
    }
    return CannedReply::Envelope(200, value::string(""));
}

// The two criteria are joined by "or", and a user who meets both is listed once. Users whose id
// type is not 1 are passed over, even when the order names them.
CannedReply ServiceReplies::BuyerLookup(const TestDataSet& data, const RecordedRequest& request)
{
    const std::string nickname = request.Field("nickname");
    std::string orderBuyer;
    if (const TestOrder* order = data.FindOrder(request.Field("orderId")))
        orderBuyer = order->buyerJid;
    value found = value::array();
    for (const TestUserDetails& user : data.users)
    {
        if (user.idType != 1)
            continue;
        // An empty search text is found at position 0 of every nickname, so without the first test
        // an order look-up would return all buyers. The match is case-sensitive and may start
        // anywhere: "an" finds "Hanna".
        const bool byName = !nickname.empty() && user.nickName.find(nickname) != std::string::npos;
        if (byName || (!orderBuyer.empty() && user.jid == orderBuyer))
        {
            value entry = SearchEntry(user);
            entry["hasOrder"] = value::boolean(ServiceHasOrder(data, user.jid));
            found[found.size()] = entry;
        }
    }
    return CannedReply::Envelope(200, found);
}

CannedReply ServiceReplies::ShopAllocation(const TestDataSet& data, const RecordedRequest& request)
{
    for (const TestShop& shop : data.shops)
    {
        if (shop.shopId == request.Field("busUid"))
            return CannedReply::Envelope(200, value::string(shop.sellerJid));
    }
    return CannedReply::Envelope(200, value::string(""));
}

// The loop does not stop at a match, so the last record with that id decides. Records without an
// id are skipped, or a request without "userId" would match them. With no match the data is an
// empty object.
CannedReply ServiceReplies::BuyerByUserId(const TestDataSet& data, const RecordedRequest& request)
{
    value reply = value::object();
    for (const TestServedBuyer& served : data.servedBuyers)
    {
        if (!served.userId.empty() && served.userId == request.Field("userId"))
            reply["userjid"] = value::string(served.buyerJid);
    }
    return CannedReply::Envelope(200, reply);
}

web::json::value ServiceReplies::SearchEntry(const TestUserDetails& user)
{
    value entry = value::object();
    entry["userIdtype"] = value::number(user.idType);
    // The part before "@": "buyer1@host" gives "buyer1". Without an "@" find returns npos and the
    // whole jid is taken.
    entry["userName"] = value::string(user.jid.substr(0, user.jid.find('@')));
    entry["userJid"] = value::string(user.jid);
    entry["userNickname"] = value::string(user.nickName);
    entry["userSignature"] = value::string(user.signature);
    entry["userOnline"] = value::number(user.onlineStatus);
    return entry;
}
