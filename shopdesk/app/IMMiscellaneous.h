#pragma once

#include "bus/UiUpdateBase.h"

class IMsg;

// Module 7: after every login it loads the merchant's keyword auto-replies into the engine's
// keyword table and reports the client's version and machine to the IM server. A loaded
// table replaces what an earlier login left; keywords that occur twice keep the later reply.
// The module lives as long as the process.
class IMMiscellaneous : public UiUpdateBase
{
public:
    bool Update(UiParam* param) override;
    void Close() override;

private:
    void RequestKeywordReplies();
    void ReportUsage();
    static void TakeKeywordReplies(IMsg* answer);
};
