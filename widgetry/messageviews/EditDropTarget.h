#pragma once

#include <wx/dnd.h>

#include <functional>

class MessageHistoryDataObject;

// The editor's drop target: only text dragged from a history is taken; files, bitmaps and plain
// text from elsewhere are refused. The editor hands in what inserts the text at its caret.
class EditDropTarget : public wxDropTarget
{
public:
    using AddDataFunction = std::function<void(const wxString& text)>;

    explicit EditDropTarget(AddDataFunction addData);

    wxDragResult OnData(wxCoord x, wxCoord y, wxDragResult def) override;

private:
    MessageHistoryDataObject* historyData;
    AddDataFunction addData;
};
