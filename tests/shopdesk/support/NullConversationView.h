/*
 * Implements the whole conversation view interface with empty bodies and neutral answers, so a
 * case can derive from it and override just the calls it cares about. Nothing passed in is kept or
 * changed.
 */
#pragma once

#include "chat/model/IConversationView.h"

// A conversation view that takes everything and shows nothing; cases override what they
// watch.
class NullConversationView : public IConversationView
{
public:
    void DeliverMessages(const std::deque<Message>&) override {}
    void ShowHistoryMessages(const std::deque<Message>&) override {}
    void ShowMessages(const std::deque<Message>&, bool) override {}
    void SortHistory() override {}
    // A default wxDateTime is invalid, which stands for no message shown yet; test it with
    // IsValid() before comparing it with another time.
    wxDateTime GetNewestShownTime() const override { return wxDateTime(); }
    bool IsPeerWriting() const override { return false; }
    void SetServeInfo(const ServiceServeInfo&) override {}
    void SetProductsInfo(const ServiceProductsInfo&) override {}
    bool UpdateServingState(const wxString&) override { return false; }
    void UpdateFriendButtons() override {}
    void ShowPeerWriting() override {}
    void ShowLastDevice(const wxString&) override {}
    void ShowServiceEnd(bool) override {}
    void ShowOrderCard(IMsg&) override {}
    void ShowProductCard(IMsg&) override {}
    void ShowSiteMessageSent(IMsg&) override {}
    void ShowTransferRegistered(IMsg&) override {}
};
