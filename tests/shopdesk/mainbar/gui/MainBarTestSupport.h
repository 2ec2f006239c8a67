#pragma once

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/stattext.h>
#include <wx/stopwatch.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include <functional>

#include "PumpUntil.h"
#include "RecordingModule.h"
#include "SessionEnd.h"
#include "TestFolders.h"
#include "bus/ChatCommand.h"
#include "bus/UiModuleId.h"
#include "delegates/MainUi.h"
#include "dialogs/UserTipDialog.h"
#include "platform/WindowStacking.h"

inline bool Dispatch(UiAddress address)
{
    UiParam param(address);
    return MainUi::Instance()->Dispatch(&param);
}

// The one-line text a shown message box carries.
inline wxString TextOf(wxWindow* window)
{
    for (wxWindow* child : window->GetChildren())
    {
        if (auto* text = dynamic_cast<wxStaticText*>(child); text && !text->GetLabel().empty())
            return text->GetLabel();
        const wxString inner = TextOf(child);
        if (!inner.empty())
            return inner;
    }
    return wxEmptyString;
}

// Answers the next modal message box with `answer` from inside its loop, noting its question.
inline void AnswerBoxLater(int answer, wxString& question)
{
    wxTheApp->CallAfter([answer, &question] {
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* box = dynamic_cast<UserTipDialog*>(window); box && box->IsModal())
            {
                question = TextOf(box);
                box->EndModal(answer);
                return;
            }
        AnswerBoxLater(answer, question);
    });
}

// The bar and its neighbours on the process's bus: the windows it opens are recording
// modules, theme pictures come from the installation folder, stacking requests are dropped.
class MainBarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        wxSetWorkingDirectory(wxString::FromUTF8(TestFolders::ProgramFolder().c_str()));
        previous = WindowStacking::Replace({[](wxTopLevelWindow&) {},
                                            [](wxTopLevelWindow& window) { return window.IsActive(); },
                                            [](wxTopLevelWindow&, bool) {}});
        for (int id : {UI_CHAT_WINDOW, UI_SETTINGS, UI_LOGIN, UI_TRAY_ICON, UI_MESSAGE_CENTER})
            RecordingModule::Install(id, log, true, -1, [this](RecordingModule* module, UiParam* param) {
                if (param->GetCommand() == CHAT_CMD_UPLOAD_QUERY && !uploadAnswer.empty())
                    param->AddParam("isFileUploadCancel", uploadAnswer);
                if (param->GetCommand() == UI_CMD_CLOSE)
                    module->Close();  // as the program's modules do
            });
        for (int id : {UI_CHAT_WINDOW, UI_LOGIN, UI_TRAY_ICON})
            Dispatch({id, UI_CMD_CREATE});
        log.updates.clear();
    }

    // The bar and every module the case built close, as at the program's exit: the next case
    // in this process builds its own.
    void TearDown() override
    {
        for (int id = UI_CHAT_WINDOW; id <= UI_PUSH_NOTICES; ++id)
        {
            Dispatch({id, UI_CMD_CLOSE});
            EXPECT_FALSE(MainUi::Instance()->IsRegistered(id)) << "module " << id << " did not close";
        }
        wxTheApp->ProcessIdle();
        WindowStacking::Replace(previous);
        RestoreProgramModules();
    }

    BusLog log;
    wxString uploadAnswer;
    WindowStacking::Operations previous{};
};
