#pragma once

#include "bus/UiUpdateBase.h"
#include "mainbar/MainBarDialogGui.h"
#include "mainbar/ShrinkWindowHelper.h"

// Module 3: the small bar that stays above other windows after login, with the account's name,
// and the way to the chat window, the settings and the message centre. It docks at the top
// edge of a display, and its close button asks whether to quit.
class MainBarDialog : public MainBarDialogGui, public UiUpdateBase
{
public:
    explicit MainBarDialog(wxWindow* parent);
    ~MainBarDialog() override;

    bool Update(UiParam* param) override;
    int FilterEvent(wxEvent& event) override;
    void Close() override;

    ShrinkWindowHelper& GetDocking() { return docking_; }
    bool IsChatChecked() const;
    bool IsSettingsChecked() const;
    bool IsMessageCentreChecked() const;

protected:
    void OnChatClick(wxCommandEvent& event) override;
    void OnSettingsClick(wxCommandEvent& event) override;
    void OnMessageCentreClick(wxCommandEvent& event) override;
    void OnCloseWindow(wxCloseEvent& event) override;
    void ProcessMinimize() override;
    void ProcessClose() override;

private:
    void ApplyLook();
    void ShowTitleOf(const wxString& userJid);
    void ShowBar();
    void OnIconize(wxIconizeEvent& event);
    void AnswerInScreen(UiParam* param) const;
    void OnActivityState(ACTIVITY_STATE state);
    // The check marks that mirror which windows are open.
    void HandleButtonCommand(int command);

    ShrinkWindowHelper docking_;
    bool minimized_ = false;
    // Set once `Close` runs: the close-window handler then destroys the bar.
    bool closing_ = false;
};
