#pragma once

#include <wx/event.h>

class IHttpFile;

// A finished file transfer. Like `HttpMessageEvent`, clones share the pointer and own nothing.
class HttpFileMessageEvent : public wxEvent
{
public:
    HttpFileMessageEvent(int winid, wxEventType type) : wxEvent(winid, type) {}

    void SetFile(IHttpFile* file) { file_ = file; }
    IHttpFile* GetFile() const { return file_; }

    wxEvent* Clone() const override { return new HttpFileMessageEvent(*this); }

private:
    IHttpFile* file_ = nullptr;
};

wxDECLARE_EVENT(HTTP_FILE_MESSAGE_EVENT, HttpFileMessageEvent);
