#pragma once

#include <wx/panel.h>

#include "UiUpdateBase.h"

class HttpTranscationDelegate;

// The merchant's header above the navigation column. It sees every message of the chat
// window's bus after the window's own handler.
class AvatarPanel : public wxPanel, public UiUpdateBase
{
public:
    explicit AvatarPanel(wxWindow* parent);

    void SetOwnerCells(UiUpdateBase** first, UiUpdateBase** second);
    void SetTranscationDelegate(HttpTranscationDelegate* delegate) { transcation_ = delegate; }

    bool Update(UiParam* param) override;
    // A child of the chat window: it goes with the window.
    void Close() override;

private:
    UiUpdateBase** ownerCells_[2] = {nullptr, nullptr};
    HttpTranscationDelegate* transcation_ = nullptr;
};
