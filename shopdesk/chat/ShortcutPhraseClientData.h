#pragma once

#include <wx/clntdata.h>
#include <wx/string.h>

// The item data of a phrase row and of a staff row: a key, the shown text and a value.
class ShortcutPhraseClientData : public wxClientData
{
public:
    ShortcutPhraseClientData(const wxString& key, const wxString& text, const wxString& value)
        : key_(key), text_(text), value_(value)
    {
    }
    ~ShortcutPhraseClientData() override = default;

    virtual wxString GetKey() const { return key_; }
    virtual wxString GetText() const { return text_; }
    virtual wxString GetValue() const { return value_; }

private:
    wxString key_;
    wxString text_;
    wxString value_;
};
