/*
 * Takes the file's URL and token from the reply; data that is not a JSON object leaves both empty.
 */
#include "FileUploadTaskResult.h"

#include "ReadJsonField.h"

FileUploadTaskResult::FileUploadTaskResult(const wxString& localPath, bool parseData)
    : localPath_(localPath)
    , parseData_(parseData)
{
}

void FileUploadTaskResult::ParseData(const web::json::value& data)
{
    if (!parseData_ || !data.is_object())
        return;
    ReadJsonField(data.as_object(), "url", url_);
    ReadJsonField(data.as_object(), "filetoken", fileToken_);
}
