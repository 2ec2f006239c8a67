#pragma once

// The bus commands between a shortcut-phrase panel and the module that hosts it (the chat
// window or the settings window).
enum PhraseCommand : int
{
    // Panel to host, a PhraseExportPayload: export that source to a spreadsheet.
    UI_CMD_PHRASE_EXPORT = 38,
    // Panel to host, no parameters: open the phrase import.
    UI_CMD_PHRASE_IMPORT = 39,
    // Import dialog to host, a PhraseUploadPayload: upload the chosen spreadsheet.
    UI_CMD_PHRASE_UPLOAD = 40,
    // Panel to host, a VariantUiParam holding the phrase text: put it into the current editor.
    UI_CMD_PHRASE_INSERT = 49,
    // Host to its panel, a PhraseRefreshPayload: read the phrases again.
    UI_CMD_PHRASE_REFRESH = 70,
    // Panel to host, a UiParamHttp with the answer of the panel's own phrase query.
    UI_CMD_PHRASE_QUERY_ANSWER = 72,
};
