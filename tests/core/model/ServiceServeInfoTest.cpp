/*
 * Checks how a service record turns its free client text into a description for display and into
 * the source text of a work order. The description compares the whole text, the source looks for a
 * known kind anywhere inside it; both ignore letter case. The last test feeds the source text into
 * CrmWorkOrderBasicData, since the two classes must agree on the wording.
 */
#include <gtest/gtest.h>

#include "CrmWorkOrderBasicData.h"
#include "ServiceServeInfo.h"

namespace
{
ServiceServeInfo WithClient(const wchar_t* client)
{
    ServiceServeInfo info;
    info.SetClient(client);
    return info;
}
}

TEST(ServiceServeInfoTest, NewRecordIsEmptyAndNotOk)
{
    const ServiceServeInfo info;
    EXPECT_FALSE(info.IsOk());
    EXPECT_FALSE(info.GetFromMessage());
    EXPECT_EQ(info.GetIsRedLastServerTime(), 0);
    EXPECT_TRUE(info.GetClient().empty());
    EXPECT_TRUE(info.GetUserJid().empty());
}

TEST(ServiceServeInfoTest, ClientDescriptionIgnoresLetterCaseAndKeepsUnknownTexts)
{
    struct Case { const wchar_t* client; const wchar_t* description; };
    // The last row ends in a space and so is not "web": a text that matches no kind comes back as
    // it is, and an empty one gives the unknown text.
    const Case cases[] = {
        {L"WEB", L"网页"},
        {L"web", L"网页"},
        {L"WindowsDesktop", L"PC桌面客户端"},
        {L"android", L"Android客户端"},
        {L"iPhone", L"iPhone客户端"},
        {L"", L"未知"},
        {L"iPad mini", L"iPad mini"},
        {L"web ", L"web "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WithClient(c.client).GetClientDescription(), wxString(c.description)) << wxString(c.client);
}

TEST(ServiceServeInfoTest, WorkOrderSourceFindsAKindAnywhereInTheClientText)
{
    struct Case { const wchar_t* client; const wchar_t* source; };
    // An empty or unrecognised client counts as PC, so the work order gets a source in these cases
    // too.
    const Case cases[] = {
        {L"ANDROID", L"客户端"},
        {L"Xiaomi android 9", L"客户端"},
        {L"my-iphone-x", L"客户端"},
        {L"web", L"PC"},
        {L"WindowsDesktop", L"PC"},
        // The sorted keys put ANDROID before WEB.
        {L"web view on android", L"客户端"},
        {L"", L"PC"},
        {L"linux", L"PC"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WithClient(c.client).GetClientSourceForCrmWorkOrder(), wxString(c.source)) << wxString(c.client);
}

TEST(ServiceServeInfoTest, WorkOrderSourceIsAKnownSourceType)
{
    const CrmWorkOrderBasicData basicData;
    // A change to either class's texts would break this lookup: the mobile text must give 2 and
    // the PC text 1.
    EXPECT_EQ(basicData.GetSourceType(WithClient(L"android").GetClientSourceForCrmWorkOrder()), 2);
    EXPECT_EQ(basicData.GetSourceType(WithClient(L"web").GetClientSourceForCrmWorkOrder()), 1);
    EXPECT_EQ(basicData.GetSourceType(WithClient(L"").GetClientSourceForCrmWorkOrder()), 1);
}
