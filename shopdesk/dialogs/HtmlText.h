#pragma once

#include <wx/string.h>

// Text on its way into and out of the HTML pages the message boxes show. Each function goes
// over the text a fixed number of times, so its cost grows linearly with what a buyer sent.

// Decodes the five XML entities in `text` itself and answers the result. "&amp;" is decoded
// last, so an escaped entity ("&amp;lt;") comes out as the entity, not as the character.
wxString UnescapeHtml(wxString& text);

// Every function that escapes also drops the bidirectional controls (PubTools::StripBidiControls).

// Plain text that an HTML page shows literally: the five characters escaped, blanks kept as
// "&nbsp;" and line breaks as "<br />"; carriage returns and tabs stay as they are.
wxString ConvertTextToHtml(wxString text);

// The five characters escaped and nothing else: for text inside markup the caller lays out.
wxString EscapeHtml(const wxString& text);

// What a page made from `html` shows as text: tags dropped, entities decoded (named ones of
// the kinds the program writes, and numeric ones). Counted without waiting for a page load.
wxString HtmlShownText(const wxString& html);
