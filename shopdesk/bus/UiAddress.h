#pragma once

#include "bus/PhraseCommand.h"
#include "bus/UiCommand.h"
#include "bus/UiModuleOf.h"

// Whom a bus message is for and what it asks, in named commands only. A module's own command
// knows its module; a general command and a phrase host's command go to a module chosen at
// run time (the one that asked, the host of a phrase panel).
class UiAddress
{
public:
    UiAddress(int target, UiCommand command) : target_(target), command_(command) {}
    UiAddress(int phraseHost, PhraseCommand command) : target_(phraseHost), command_(command) {}
    template <typename ModuleCommand, typename = decltype(UiModuleOf<ModuleCommand>::id)>
    UiAddress(ModuleCommand command) : target_(UiModuleOf<ModuleCommand>::id), command_(command)
    {
    }

    int GetTarget() const { return target_; }
    int GetCommand() const { return command_; }

private:
    int target_;
    int command_;
};
