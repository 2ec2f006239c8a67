/*
 * Turns GIF bytes into a generic wx animation and keeps beside it the disposal and position of its
 * frames. LoadFile and Load only gather the bytes; LoadBytes checks the structure, cuts what
 * exceeds the limits, decodes, and records the layout. The records form one process-wide list
 * keyed by the animation's shared data, so a copy finds the same layout as its source.
 * RecordLayout adds to that list for an animation decoded elsewhere, and must come before
 * FindLayout can answer for it.
 */
#include "GifAnimationLoader.h"

#include "GifStructure.h"
#include "PictureLimits.h"

#include <wx/filename.h>
#include <wx/generic/animate.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>

#include <algorithm>
#include <atomic>

namespace
{
struct RecordedGifLayout
{
    // Holding a reference keeps the animation's shared data, the key, from being freed and
    // its address reused by another animation.
    wxAnimation animation;
    // Shared, so a player that holds the layout keeps it even after the record is replaced or
    // removed.
    std::shared_ptr<const GifFrameLayout> layout;
};

std::atomic<unsigned long> gifDecodes{0};

// A local static is built at first use, so the list exists even when a caller runs during static
// initialisation.
std::vector<RecordedGifLayout>& RecordedGifLayouts()
{
    static std::vector<RecordedGifLayout> records;
    return records;
}

bool ReadWholeGifStream(wxInputStream& stream, wxMemoryBuffer& bytes)
{
    char chunk[8192];
    // A read may bring less than a full chunk, so LastRead gives the amount to append. A read of
    // nothing ends the loop, and an empty stream answers false.
    while (stream.CanRead())
    {
        stream.Read(chunk, sizeof chunk);
        bytes.AppendData(chunk, stream.LastRead());
        if (stream.LastRead() == 0)
            break;
    }
    return bytes.GetDataLen() > 0;
}

// The frames of `structure` that the limits let through: at most the frame limit, and no
// more than the pixel budget of all frames together (the first frame always).
size_t KeptGifFrames(const GifStructure& structure)
{
    // With a budget of 100 pixels, frames of 60, 30 and 20 pixels add up to 60, 90 and 110, so two
    // are kept. The frame limit needs no test here, because Read stored no more frames than that.
    // The sum is 64-bit so that many large frames cannot overflow it.
    int64_t pixels = 0;
    size_t kept = 0;
    for (const GifStructure::Frame& frame : structure.frames)
    {
        pixels += static_cast<int64_t>(frame.size.x) * frame.size.y;
        if (kept > 0 && pixels > PictureLimits::MaxAnimationPixels)
            break;
        ++kept;
    }
    return kept;
}

bool ReadGifFile(const wxString& path, wxMemoryBuffer& bytes)
{
    // Opening a missing file would make wx log an error; the check turns it into a plain false.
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
    GifStructure structure;
    // Loaded elsewhere, the animation holds every frame of the file: so does its layout.
    if (!animation.IsOk() || !ReadGifFile(path, bytes) ||
        !GifStructure::Read(static_cast<const unsigned char*>(bytes.GetData()), bytes.GetDataLen(),
                            animation.GetFrameCount(), structure))
        return false;
    Remember(animation, LayoutOf(structure));
    return true;
}

unsigned long GifAnimationLoader::DecodeCount()
{
    return gifDecodes;
}

std::shared_ptr<const GifFrameLayout> GifAnimationLoader::FindLayout(const wxAnimation& animation)
{
    if (!animation.IsOk())
        return nullptr;
    for (const auto& record : RecordedGifLayouts())
    {
        // IsSameAs compares the shared data rather than the pixels: copies match, but a second
        // load of the same file does not.
        if (record.animation.IsSameAs(animation))
            return record.layout;
    }
    return nullptr;
}

bool GifAnimationLoader::LoadBytes(const wxMemoryBuffer& bytes, wxAnimation& animation,
                                   std::vector<int>& delays)
{
    // The structure first: it refuses what is no GIF, and a canvas too large to decode,
    // without the toolkit's error report and without decoding anything.
    GifStructure structure;
    // Read stores frames up to the limit but counts them all in frameCount, which the comparison
    // below relies on.
    if (!GifStructure::Read(static_cast<const unsigned char*>(bytes.GetData()), bytes.GetDataLen(),
                            PictureLimits::MaxAnimationFrames, structure) ||
        structure.CanvasPixels() > PictureLimits::MaxPixels)
        return false;
    const size_t kept = KeptGifFrames(structure);
    structure.frames.resize(kept);
    // True for either limit: frames that Read did not store and frames dropped for the pixel
    // budget both leave kept below frameCount.
    const bool cut = kept < structure.frameCount;
    if (cut)
        wxLogWarning("GIF of %lu frames: showing the first %lu, the rest dropped",
                     static_cast<unsigned long>(structure.frameCount), static_cast<unsigned long>(kept));
    // The frames were resized above, so back() is the last one kept, and the decoder never meets
    // the dropped ones.
    const wxMemoryBuffer decoded = cut ? GifStructure::CutAfter(bytes, structure.frames.back()) : bytes;

    wxAnimation loaded = wxGenericAnimationCtrl::CreateCompatibleAnimation();
    wxMemoryInputStream animationStream(decoded.GetData(), decoded.GetDataLen());
    // Counted before the load, so an attempt that the decoder refuses counts too.
    ++gifDecodes;
    if (!loaded.Load(animationStream, wxANIMATION_TYPE_GIF) || loaded.GetFrameCount() == 0)
        return false;

    // Filled locally and handed over at the end, so that a failed load leaves the caller's
    // animation and delays untouched.
    std::vector<int> loadedDelays;
    for (unsigned frame = 0; frame < loaded.GetFrameCount(); ++frame)
        loadedDelays.push_back(loaded.GetDelay(frame));
    Remember(loaded, LayoutOf(structure));
    animation = loaded;
    delays = loadedDelays;
    return true;
}

std::shared_ptr<const GifFrameLayout> GifAnimationLoader::LayoutOf(const GifStructure& structure)
{
    auto layout = std::make_shared<GifFrameLayout>();
    // The two lists run in parallel: the same index in both is the frame's number in the
    // animation.
    for (const GifStructure::Frame& frame : structure.frames)
    {
        layout->disposals.push_back(frame.disposal);
        layout->positions.push_back(frame.position);
    }
    return layout;
}

void GifAnimationLoader::Remember(const wxAnimation& animation,
                                  std::shared_ptr<const GifFrameLayout> layout)
{
    // Old records go only when a new one is made, so a discarded animation stays in memory until
    // the next call. The animation passed in must be valid, because the reference count of each
    // stored one is read through its data.
    auto& records = RecordedGifLayouts();
    // A record whose animation only the record itself still holds can never be asked for.
    records.erase(std::remove_if(records.begin(), records.end(),
                                 [](const RecordedGifLayout& record) {
                                     return record.animation.GetRefData()->GetRefCount() == 1;
                                 }),
                  records.end());
    // An animation recorded twice gets its layout replaced; FindLayout stops at the first match
    // and would keep returning the older one.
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
