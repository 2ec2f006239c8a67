#pragma once

#include <functional>

#include <wx/datetime.h>
#include <wx/weakref.h>

#include "phrases/PhraseImportDialog.h"

class HttpTranscationDelegate;
class IHttpFile;
class UiParam;
class UiParamHttp;
class UiParamHttpFile;
class UiUpdateBase;
class wxWindow;

// The chat window's file work for the shortcut-phrase panel: the export of a phrase source
// to a spreadsheet (UI_CMD_PHRASE_EXPORT), the import dialog (UI_CMD_PHRASE_IMPORT) and its
// upload (UI_CMD_PHRASE_UPLOAD), the answers of those transfers (UI_CMD_FILE_ANSWER) and the
// phrase query that follows an import (UI_CMD_PHRASE_QUERY_ANSWER).
class ChatPhraseFiles
{
public:
    static constexpr int DownloadKind = 37;
    static constexpr int UploadKind = 36;

    // Answers the chosen folder, or an empty text when the merchant cancelled.
    using FolderPicker = std::function<wxString(wxWindow* parent)>;
    // Tells the merchant an outcome in a box with one button.
    using TipRunner = std::function<void(wxWindow* parent, const wxString& text)>;
    // Runs the import dialog until the merchant is done with it.
    using DialogRunner = std::function<int(PhraseImportDialog& dialog)>;

    // `window` parents the pickers and the dialog; `owner` is the module answers come back to.
    ChatPhraseFiles(wxWindow* window, UiUpdateBase* owner, HttpTranscationDelegate* transcation);

    // "<folder>/YYYYMMDD-导出短语.xls" with every backslash of the folder made a slash.
    static wxString ExportFileName(const wxString& folder, const wxDateTime& day);
    // True when the export may write `path`: no such file yet, or one this user may read
    // and write that is not marked read-only.
    static bool CanWriteExport(const wxString& path);

    void ExportPhrases(const UiParam& param);
    void ShowPhraseImport();
    void UploadPhraseFile(const UiParam& param);
    void OnFileAnswer(UiParamHttpFile& param);
    void OnPhraseQueryResult(UiParamHttp& param);

    // Null until the first import.
    PhraseImportDialog* GetImportDialog() const { return importDialog_; }
    void SetFolderPicker(FolderPicker picker) { folderPicker_ = std::move(picker); }
    void SetTipRunner(TipRunner runner) { tipRunner_ = std::move(runner); }
    void SetDialogRunner(DialogRunner runner) { dialogRunner_ = std::move(runner); }

private:
    void OnDownloadAnswer(IHttpFile& file);
    void OnUploadAnswer(UiParamHttpFile& param);
    void OnPhraseImportUploaded(IHttpFile& file);
    void RequeryImportedPhrases();
    bool IsImportShown() const;

    wxWindow* window_;
    UiUpdateBase* owner_;
    HttpTranscationDelegate* transcation_;
    wxWeakRef<PhraseImportDialog> importDialog_;
    // Set between an accepted import and the phrase query it started.
    bool awaitingImportQuery_ = false;
    FolderPicker folderPicker_;
    TipRunner tipRunner_;
    DialogRunner dialogRunner_;
};
