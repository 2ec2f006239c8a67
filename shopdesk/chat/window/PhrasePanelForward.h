#pragma once

#include "bus/UiUpdateBase.h"

class ShortcutPhrasePanel;

// The chat window's phrase panel as one of the targets the window hands its messages to: HTTP
// answers go to the panel's answer handling, everything else to its command handling.
class PhrasePanelForward : public UiUpdateBase
{
public:
    explicit PhrasePanelForward(ShortcutPhrasePanel* panel) : panel_(panel) {}

    bool Update(UiParam* param) override;
    // The panel is a child of the window and goes with it: nothing to close here.
    void Close() override {}

private:
    ShortcutPhrasePanel* panel_;
};
