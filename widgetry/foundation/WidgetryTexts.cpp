/*
 * Defines the shared strings. FromUTF8 decodes the Chinese ones the same way under any locale.
 */
#include "WidgetryTexts.h"

namespace WidgetryTexts
{
const wxString CutMark = "...";
const wxString EditClipboardFormat = "korvex-im-edit";
const wxString HistoryClipboardFormat = "korvex-im-history";
const wxString CancelUploadLink = wxString::FromUTF8("取消上传");
const wxString LineHeightSample = wxString::FromUTF8("周");
}
