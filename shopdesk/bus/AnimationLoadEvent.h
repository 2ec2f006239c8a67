#pragma once

#include "bus/FileEventBase.h"

// A downloaded animation; the first text names the loaded file.
class AnimationLoadEvent : public FileEventBase
{
public:
    AnimationLoadEvent(int winid, wxEventType type) : FileEventBase(winid, type) {}

    wxEvent* Clone() const override { return new AnimationLoadEvent(*this); }
};

wxDECLARE_EVENT(ANIMATION_LOAD_EVENT, AnimationLoadEvent);
