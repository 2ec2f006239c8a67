/*
 * Decodes pictures on one worker thread, started by the first request, and passes results back
 * under a single mutex. Start and Cancel raise a generation number; Run compares it with the one
 * it noted before decoding, and Take hands out a finished result once. The caller has to poll with
 * Take, as nothing here notifies it.
 */
#include "BitmapViewDecoder.h"

#include "BoundedPicture.h"
#include "PictureLimits.h"

#include <wx/ffile.h>
#include <wx/log.h>

BitmapViewDecoder::~BitmapViewDecoder()
{
    {
        std::lock_guard<std::mutex> guard(lock);
        stopping = true;
    }
    wake.notify_all();
    if (worker.joinable())
        worker.join();
}

void BitmapViewDecoder::Start(const wxString& path)
{
    {
        std::lock_guard<std::mutex> guard(lock);
        // A copy of its own: the worker reads it.
        requestPath = wxString(path.wc_str());
        requested = true;
        ready = false;
        ++generation;
        if (!worker.joinable())
            worker = std::thread([this] { Run(); });
    }
    wake.notify_all();
}

void BitmapViewDecoder::Cancel()
{
    std::lock_guard<std::mutex> guard(lock);
    requested = false;
    ready = false;
    ++generation;
}

bool BitmapViewDecoder::Take(wxString& path, wxImage& picture)
{
    std::lock_guard<std::mutex> guard(lock);
    if (!ready)
        return false;
    ready = false;
    path = readyPath;
    picture = readyPicture;
    readyPicture = wxImage();
    return true;
}

bool BitmapViewDecoder::IsBusy() const
{
    std::lock_guard<std::mutex> guard(lock);
    return requested || running;
}

void BitmapViewDecoder::Run()
{
    std::unique_lock<std::mutex> guard(lock);
    while (true)
    {
        wake.wait(guard, [this] { return stopping || requested; });
        if (stopping)
            return;
        // Copied under the lock, because Start may replace requestPath while the decode runs.
        const wxString path(requestPath.wc_str());
        const unsigned long asked = generation;
        requested = false;
        running = true;
        // Decoding without the lock keeps Start, Cancel, Take and IsBusy from waiting for it.
        guard.unlock();
        wxImage picture = DecodeFile(path);
        guard.lock();
        running = false;
        // A Start or Cancel during the decode raised the number, say from 1 to 2, so this result
        // is dropped; a waiting request then runs at once.
        if (asked != generation)
            continue;
        readyPath = path;
        readyPicture = picture;
        ready = true;
    }
}

wxImage BitmapViewDecoder::DecodeFile(const wxString& path)
{
    wxLogNull quiet;
    wxFFile file(path, "rb");
    if (!file.IsOpened())
        return wxImage();
    const wxFileOffset length = file.Length();
    if (length <= 0 || static_cast<uint64_t>(length) > PictureLimits::MaxPictureFileBytes)
        return wxImage();
    wxMemoryBuffer bytes;
    const size_t size = static_cast<size_t>(length);
    const size_t read = file.Read(bytes.GetWriteBuf(size), size);
    // Sets the buffer's length to the bytes really read; a short read yields an empty image.
    bytes.UngetWriteBuf(read);
    return read == size ? BoundedPicture::DecodeWithin(bytes, MaxPixels) : wxImage();
}
