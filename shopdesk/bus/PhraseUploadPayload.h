#pragma once

#include "bus/UiParam.h"
#include "bus/UiParamKey.h"

// The spreadsheet the import dialog asks its host to upload, and the address to upload it to.
struct PhraseUploadPayload
{
    wxString uri;
    wxString filePath;

    void WriteTo(UiParam& param) const
    {
        param.AddParam(UiParamKey::UploadUri, uri);
        param.AddParam(UiParamKey::UploadFilePath, filePath);
    }
    static PhraseUploadPayload ReadFrom(const UiParam& param)
    {
        return {param.GetParam(UiParamKey::UploadUri), param.GetParam(UiParamKey::UploadFilePath)};
    }
};
