#pragma once

#include <wx/dataobj.h>

#include <string>

// Text copied or dragged from the history, in the history's own format. The payload is UTF-8
// spelled out here: a text data object under a custom format converts through the C locale,
// which the GTK port leaves in place, and Chinese text would come out empty.
class MessageHistoryDataObject : public wxDataObjectSimple
{
public:
    explicit MessageHistoryDataObject(const wxString& text = wxString());

    wxString GetText() const;
    void SetText(const wxString& text);

    size_t GetDataSize() const override;
    bool GetDataHere(void* buf) const override;
    bool SetData(size_t len, const void* buf) override;

private:
    std::string utf8;
};
