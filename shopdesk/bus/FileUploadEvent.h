#pragma once

#include "bus/FileEventBase.h"

// An image upload's progress or end, with the upload status.
class FileUploadEvent : public FileEventBase
{
public:
    FileUploadEvent(int winid, wxEventType type) : FileEventBase(winid, type) {}

    void SetStatus(int status) { status_ = status; }
    int GetStatus() const { return status_; }

    wxEvent* Clone() const override { return new FileUploadEvent(*this); }

private:
    int status_ = 0;
};

wxDECLARE_EVENT(FILE_UPLOAD_EVENT, FileUploadEvent);
