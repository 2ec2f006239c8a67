/*
 * Hands whole link strings to ProtocolLink::HandleProtocolUrl and watches the bus through a
 * recorder standing in for the quick start module. The log keeps the messages and the number of
 * modules built, so a test can prove silence as well as delivery.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RecordingModule.h"
#include "app/ProtocolLink.h"
#include "bus/QuickStartCommand.h"
#include "bus/UiModuleId.h"

namespace
{
struct SeenLink
{
    wxString userId;
    wxString sellerId;
};
} // namespace

TEST(ProtocolLinkDispatch, AnAcceptedLinkCreatesTheQuickStartModuleAndAsksItForTheChat)
{
    BusLog log;
    std::vector<SeenLink> seen;
    RecordingModule::Install(UI_QUICK_START, log, true, -1, [&seen](RecordingModule*, UiParam* param) {
        if (param->GetCommand() == QUICK_START_CMD_BUYER_LINK)
            seen.push_back({param->GetParam("userid"), param->GetParam("sellerid")});
    });
    // The name xuserid ends in userid: a plain text search would find 5, while matching whole
    // names gives 42.
    ProtocolLink::HandleProtocolUrl("korveximseller://?xuserid=5&userid=42&sellerid=7");
    EXPECT_EQ(log.updates, (std::vector<std::pair<int, int>>{{UI_QUICK_START, 8}, {UI_QUICK_START, 55}}));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].userId, "42");
    EXPECT_EQ(seen[0].sellerId, "7");
}

TEST(ProtocolLinkDispatch, ALinkThatIsNotAcceptedDispatchesNothing)
{
    BusLog log;
    RecordingModule::Install(UI_QUICK_START, log);
    // One defect per link: scheme in capitals, a path inside the id, an empty id, 21 digits,
    // shopid in place of sellerid, and a text longer than 2048 characters.
    const std::string links[] = {
        "KORVEXIMSELLER://?sellerid=7&userid=42",
        "korveximseller://?sellerid=7/../x&userid=42",
        "korveximseller://?sellerid=&userid=42",
        "korveximseller://?sellerid=123456789012345678901&userid=42",
        "korveximseller://?shopid=7&userid=42",
        "korveximseller://?sellerid=7&userid=42&pad=" + std::string(2048, 'x'),
    };
    for (const std::string& link : links)
        ProtocolLink::HandleProtocolUrl(wxString::FromUTF8(link));
    EXPECT_TRUE(log.updates.empty());
    EXPECT_EQ(log.built, 0);
}
