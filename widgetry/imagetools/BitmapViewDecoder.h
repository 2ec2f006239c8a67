#pragma once

#include <wx/image.h>
#include <wx/string.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

// Decodes the viewer's picture from its file on a thread of its own, within a pixel bound: a
// picture of 50 megapixels took seconds and hundreds of megabytes of the UI thread. Only the
// latest request counts; one asked while another runs replaces it, and the one running is
// dropped when it ends.
class BitmapViewDecoder
{
public:
    // The viewer shows at most this many pixels (a 16-megapixel photo whole, a larger picture
    // reduced to it): 64 MB decoded.
    static constexpr int64_t MaxPixels = 16'000'000;

    BitmapViewDecoder() = default;
    // Waits for a decode under way.
    ~BitmapViewDecoder();
    BitmapViewDecoder(const BitmapViewDecoder&) = delete;
    BitmapViewDecoder& operator=(const BitmapViewDecoder&) = delete;

    void Start(const wxString& path);
    // Forgets the request: what it decodes is never taken.
    void Cancel();
    // True once per request when its picture is decoded; an empty picture when the file could not
    // be read or decoded.
    bool Take(wxString& path, wxImage& picture);
    bool IsBusy() const;

    // The file's picture within MaxPixels, read within the picture file bound.
    static wxImage DecodeFile(const wxString& path);

private:
    void Run();

    mutable std::mutex lock;
    std::condition_variable wake;
    std::thread worker;
    bool stopping = false;
    // The request waiting to run, the one running, and what the last finished one gave.
    bool requested = false;
    bool running = false;
    wxString requestPath;
    unsigned long generation = 0;
    bool ready = false;
    wxString readyPath;
    wxImage readyPicture;
};
