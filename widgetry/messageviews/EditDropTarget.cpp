/*
 * Receives text dragged from a history: wxDropTarget owns the data object, OnData has GetData fill
 * it, and addData gets the text.
 */
#include "EditDropTarget.h"

#include "MessageHistoryDataObject.h"

#include <utility>

EditDropTarget::EditDropTarget(AddDataFunction addData)
    : wxDropTarget(new MessageHistoryDataObject), addData(std::move(addData))
{
    historyData = static_cast<MessageHistoryDataObject*>(GetDataObject());
}

wxDragResult EditDropTarget::OnData(wxCoord, wxCoord, wxDragResult def)
{
    if (!GetData())
        return wxDragNone;
    if (addData)
        addData(historyData->GetText());
    return def;
}
