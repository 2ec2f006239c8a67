#pragma once

#include <wx/image.h>

#include "bus/FileEventBase.h"

// An image download's end: its status and, when it was loaded, the picture. Pictures travel as
// images: GTK bitmaps are made on the UI thread only.
class FileDownloadEvent : public FileEventBase
{
public:
    FileDownloadEvent(int winid, wxEventType type, int status) : FileEventBase(winid, type), status_(status) {}

    int GetStatus() const { return status_; }
    void SetImage(const wxImage& image) { image_ = image; }
    wxImage GetImage() const { return image_; }

    wxEvent* Clone() const override { return new FileDownloadEvent(*this); }

private:
    int status_;
    wxImage image_;
};

wxDECLARE_EVENT(FILE_DOWNLOAD_EVENT, FileDownloadEvent);
