/*
 * Ties IM API paths to member functions of one shared settings store. A table pairs a path with a
 * pointer to the member that answers it, and the loop turns its entries into default handlers on
 * the server. A request then goes from the server through the small lambda to that member, so a
 * new answer needs only a new row.
 */
#include "SettingsReplies.h"

void SettingsReplies::Install(HttpTestServer& imServer, MerchantSettingsStore& store)
{
    using Answer = CannedReply (MerchantSettingsStore::*)(const RecordedRequest&);
    const std::pair<const char*, Answer> routes[] = {
        {"im/sellerDistribute/getDistributeData", &MerchantSettingsStore::ShuntInfo},
        {"im/sellerDistribute/updateDistributeData", &MerchantSettingsStore::SaveShuntInfo},
        {"im/replyMsg/getReplyMsgInfo", &MerchantSettingsStore::KeywordReplies},
        {"im/replyMsg/saveReplyMsgInfo", &MerchantSettingsStore::SaveKeywordReplies},
        {"im/notice/getNoticeSettings", &MerchantSettingsStore::NoticeSettings},
        {"im/notice/saveNoticeSettings", &MerchantSettingsStore::SaveNoticeSettings},
        {"im/user/updateUserSetting", &MerchantSettingsStore::SaveUserSettings},
    };
    for (const auto& route : routes)
    {
        // The handler runs after `routes` is gone, so it takes its own copy of the member pointer;
        // the store is held by reference.
        const Answer answer = route.second;
        imServer.SetDefaultHandler(route.first,
                                   [&store, answer](const RecordedRequest& request) { return (store.*answer)(request); });
    }
}
