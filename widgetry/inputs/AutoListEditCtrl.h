/*
 * Declares a text entry that pairs what is typed with a list of keyed entries kept apart from the
 * window itself. Text, key and focus events arrive through the event table, FillList takes the
 * filter, and the popup's list is reached through the small list helpers. The selected key and the
 * entries share one model object, which exists from construction on.
 */
#pragma once

#include <wx/textctrl.h>

#include <memory>
#include <vector>

class AutoListTransientPopupWindow;

// A text entry whose popup suggests the caller's entries containing what was typed; Up, Down
// and Enter move through and take a suggestion, whose key becomes the selected key.
class AutoListEditCtrl : public wxTextCtrl
{
public:
    // Leaves the window to a later Create, as the dynamic class macro needs; the key accessors
    // already work, because the model is made with the object.
    AutoListEditCtrl() = default;
    AutoListEditCtrl(wxWindow* parent, wxWindowID id, const wxString& value = wxString(),
                     const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0,
                     const wxValidator& validator = wxDefaultValidator, const wxString& name = wxTextCtrlNameStr);
    bool Create(wxWindow* parent, wxWindowID id, const wxString& value = wxString(),
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0,
                const wxValidator& validator = wxDefaultValidator, const wxString& name = wxTextCtrlNameStr);
    bool Destroy() override;

    void Add(int key, const wxString& text);
    void Clear() override;
    // Stores the key unchecked, so it may match no entry; -1 is the starting value.
    void SetSelectedKey(int key) { m_model->selectedKey = key; }
    int GetSelectedKey() const { return m_model->selectedKey; }
    bool IsSelectedKeyValid() const;
    void FillList(const wxString& filter);
    void HidePopup();
    void EnablePopup(bool enable);
    void DisablePopup();

private:
    struct Entry
    {
        int key;
        wxString text;
    };
    struct Model
    {
        std::vector<Entry> entries;
        int selectedKey = -1;
    };

    void OnKeyDown(wxKeyEvent& event);
    void OnText(wxCommandEvent& event);
    void OnTextEnter(wxCommandEvent& event);
    void OnSetFocus(wxFocusEvent& event);
    void OnKillFocus(wxFocusEvent& event);
    int GetListSelection() const;
    int GetListCount() const;
    void SetListSelection(int index);
    void ProcessKeyEnter();
    void ProcessKeyUp();
    void ProcessKeyDown();
    // The pointers refer into the model's vector, so adding or clearing entries can leave them
    // dangling.
    bool ListShows(const std::vector<const Entry*>& matches) const;

    AutoListTransientPopupWindow* m_popup = nullptr;
    std::unique_ptr<Model> m_model = std::make_unique<Model>();
    bool m_popupEnabled = true;

    wxDECLARE_DYNAMIC_CLASS(AutoListEditCtrl);
    wxDECLARE_EVENT_TABLE();
};
