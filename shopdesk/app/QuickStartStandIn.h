#pragma once

#include "UiUpdateBase.h"

class AppInstanceManager;

// Module 6 until the quick-start module exists: at login it takes the seller's instance, so
// that a second start's link reaches this program; the chat a link asks for is not opened yet.
class QuickStartStandIn : public UiUpdateBase
{
public:
    // Without a manager (a host that is not the program) nothing is registered.
    explicit QuickStartStandIn(AppInstanceManager* instances);

    bool Update(UiParam* param) override;
    void Close() override;

private:
    void RegisterCurrentSeller();

    AppInstanceManager* instances_;
};
