#pragma once

class UiParam;
class wxEvent;

// What every module of the UI bus is: a window or handler class first, this second.
class UiUpdateBase
{
public:
    virtual ~UiUpdateBase() = default;

    // Handles one message; the answer becomes `MainUi::Dispatch`'s.
    virtual bool Update(UiParam* param) = 0;
    // Looks at an application-wide input event; -1 means not handled.
    virtual int FilterEvent(wxEvent& event);
    // Unregisters with `MainUi::RemoveModule` first, then closes or deletes the module.
    virtual void Close() = 0;

    int GetModuleId() const { return moduleId_; }
    void SetModuleId(int id) { moduleId_ = id; }

private:
    int moduleId_ = 0;
};
