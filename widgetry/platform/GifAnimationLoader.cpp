/*
 * Reads each GIF whole into memory and decodes it twice: once for the frames' disposals and
 * positions, once into the animation that is played. The layout goes into a program-wide list
 * beside a copy of the animation, where FindLayout looks it up by shared data. The list has no
 * lock, so calls must not overlap on different threads.
 */
#include "GifAnimationLoader.h"

#include <wx/filename.h>
#include <wx/generic/animate.h>
#include <wx/gifdecod.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>

#include <algorithm>

namespace
{
struct RecordedGifLayout
{
    // Holding a reference keeps the animation's shared data, the key, from being freed and
    // its address reused by another animation.
    wxAnimation animation;
    // Shared, so a layout handed out by FindLayout stays valid after its record is dropped.
    std::shared_ptr<const GifFrameLayout> layout;
};

std::vector<RecordedGifLayout>& RecordedGifLayouts()
{
    static std::vector<RecordedGifLayout> records;
    return records;
}

// Appends to `bytes`, so the buffer must come in empty for the answer to mean that this stream
// held data.
bool ReadWholeGifStream(wxInputStream& stream, wxMemoryBuffer& bytes)
{
    char chunk[8192];
    while (stream.CanRead())
    {
        stream.Read(chunk, sizeof chunk);
        bytes.AppendData(chunk, stream.LastRead());
        // Ends the loop when a stream claims to be readable but delivers nothing.
        if (stream.LastRead() == 0)
            break;
    }
    return bytes.GetDataLen() > 0;
}

bool ReadGifFile(const wxString& path, wxMemoryBuffer& bytes)
{
    // Keeps a missing file a quiet false, as opening it would log an error.
    if (!wxFileName::FileExists(path))
        return false;
    wxFileInputStream file(path);
    return file.IsOk() && ReadWholeGifStream(file, bytes);
}
}

bool GifAnimationLoader::LoadFile(const wxString& path, wxAnimation& animation,
                                  std::vector<int>& delays)
{
    wxMemoryBuffer bytes;
    return ReadGifFile(path, bytes) && LoadBytes(bytes, animation, delays);
}

bool GifAnimationLoader::Load(wxInputStream& stream, wxAnimation& animation,
                              std::vector<int>& delays)
{
    wxMemoryBuffer bytes;
    return ReadWholeGifStream(stream, bytes) && LoadBytes(bytes, animation, delays);
}

bool GifAnimationLoader::RecordLayout(const wxAnimation& animation, const wxString& path)
{
    wxMemoryBuffer bytes;
    // The animation must be valid because Remember reads the reference count of its shared data.
    if (!animation.IsOk() || !ReadGifFile(path, bytes))
        return false;
    auto layout = ReadLayout(bytes);
    if (!layout)
        return false;
    Remember(animation, layout);
    return true;
}

std::shared_ptr<const GifFrameLayout> GifAnimationLoader::FindLayout(const wxAnimation& animation)
{
    if (!animation.IsOk())
        return nullptr;
    for (const auto& record : RecordedGifLayouts())
    {
        // Compares the shared data, not the content: a copy matches, but the same GIF loaded a
        // second time has a record of its own.
        if (record.animation.IsSameAs(animation))
            return record.layout;
    }
    return nullptr;
}

bool GifAnimationLoader::LoadBytes(const wxMemoryBuffer& bytes, wxAnimation& animation,
                                   std::vector<int>& delays)
{
    // The layout first: its decoder refuses what is no GIF without the toolkit's error report.
    auto layout = ReadLayout(bytes);
    if (!layout)
        return false;
    wxAnimation loaded = wxGenericAnimationCtrl::CreateCompatibleAnimation();
    // A fresh stream over the same bytes, since the decoder has already read from its own.
    wxMemoryInputStream animationStream(bytes.GetData(), bytes.GetDataLen());
    if (!loaded.Load(animationStream, wxANIMATION_TYPE_GIF) || loaded.GetFrameCount() == 0)
        return false;

    // Gathered in locals, so the caller's arguments change only once nothing can fail any more.
    std::vector<int> loadedDelays;
    for (unsigned frame = 0; frame < loaded.GetFrameCount(); ++frame)
        loadedDelays.push_back(loaded.GetDelay(frame));
    // The caller's previous animation is still held at this point, so its record survives this
    // call and can go at a later one.
    Remember(loaded, layout);
    animation = loaded;
    delays = loadedDelays;
    return true;
}

std::shared_ptr<const GifFrameLayout> GifAnimationLoader::ReadLayout(const wxMemoryBuffer& bytes)
{
    wxGIFDecoder decoder;
    wxMemoryInputStream stream(bytes.GetData(), bytes.GetDataLen());
    // Load, not LoadGIF: only Load fills in the frame count.
    if (!decoder.CanRead(stream) || !decoder.Load(stream) || decoder.GetFrameCount() == 0)
        return nullptr;
    auto layout = std::make_shared<GifFrameLayout>();
    // Both vectors get one entry a frame, so a frame's number indexes either of them.
    for (unsigned frame = 0; frame < decoder.GetFrameCount(); ++frame)
    {
        layout->disposals.push_back(decoder.GetDisposalMethod(frame));
        layout->positions.push_back(decoder.GetFramePosition(frame));
    }
    return layout;
}

void GifAnimationLoader::Remember(const wxAnimation& animation,
                                  std::shared_ptr<const GifFrameLayout> layout)
{
    auto& records = RecordedGifLayouts();
    // A record whose animation only the record itself still holds can never be asked for.
    records.erase(std::remove_if(records.begin(), records.end(),
                                 [](const RecordedGifLayout& record) {
                                     return record.animation.GetRefData()->GetRefCount() == 1;
                                 }),
                  records.end());
    // The caller still holds `animation`, so a record of it has survived the sweep above.
    // Replacing its layout keeps one record for each animation, and FindLayout's first match is
    // the latest.
    for (auto& record : records)
    {
        if (record.animation.IsSameAs(animation))
        {
            record.layout = layout;
            return;
        }
    }
    records.push_back({animation, layout});
}
