#pragma once

#include <optional>
#include <string>
#include <sys/types.h>

#include "EndToEnd.h"

// The session the outside benchmarks measure in, as a merchant has it: an X server and session
// bus of its own (scripts/own-display.sh: the accessibility bridge finds its bus there, GSettings
// is the desktop's dconf), openbox as window manager, the test platform's demo merchant with
// `contacts` more buyers as friends, the real program logged in and its chat window opened
// from the main bar, the bar moved off it.
class MerchantSession
{
public:
    MerchantSession() = default;

    EndToEnd& Case() { return e2e_; }
    // Answers the chat window, or 0 when a step did not come; `probe` names a file for the
    // window's state probe (none when empty).
    EndToEnd::WindowId OpenChatWindow(int contacts, const std::string& probe = std::string());
    pid_t ProgramPid() const { return program_ ? program_->GetPid() : 0; }
    // Ends the program and the processes it started.
    void StopProgram();
    // The chat window's place on the screen.
    EndToEnd::Geometry ChatArea();
    // The top of the navigation column, below the window's red header, which grows when the
    // information column's tabs join the title row; nothing while no header is drawn.
    std::optional<int> NavigationTop();

private:
    void MoveMainBarBelowChatWindow();

    EndToEnd e2e_;
    ChildProcess* program_ = nullptr;
    EndToEnd::WindowId chat_ = 0;
};
