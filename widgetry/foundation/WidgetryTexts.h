#pragma once

#include <wx/string.h>

// Texts that several controls share; built when the library is loaded.
namespace WidgetryTexts
{
// Appended where a row's text is cut.
extern const wxString CutMark;
// Clipboard and drop format of the editor's own records.
extern const wxString EditClipboardFormat;
// Clipboard and drop format of text copied from the history.
extern const wxString HistoryClipboardFormat;
// The history's cancel-upload link; the message item finds the link by this text.
extern const wxString CancelUploadLink;
// Measures the height of a text line: a CJK glyph is taller than any Latin one.
extern const wxString LineHeightSample;
}
