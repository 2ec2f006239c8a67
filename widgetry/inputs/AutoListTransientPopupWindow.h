#pragma once

#include <wx/popupwin.h>

class wxListBox;

// The suggestion list under an AutoListEditCtrl; the control drives it, it handles no input.
class AutoListTransientPopupWindow : public wxPopupWindow
{
public:
    AutoListTransientPopupWindow() = default;
    explicit AutoListTransientPopupWindow(wxWindow* parent);

    wxListBox* GetList() const { return m_list; }

private:
    wxListBox* m_list = nullptr;

    wxDECLARE_ABSTRACT_CLASS(AutoListTransientPopupWindow);
};
