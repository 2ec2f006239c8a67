#include "ImageManager.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>

#include <wx/ffile.h>
#include <wx/generic/animate.h>
#include <wx/log.h>

#include "BoundedPicture.h"
#include "ClientConfig.h"
#include "FileManager.h"
#include "GifAnimationLoader.h"
#include "PictureLimits.h"

namespace
{
const int ImageWorkers = 4;

// A downloaded picture's bytes, when the file is no larger than a picture may be: whoever
// sent it decides its size.
bool ReadDownloadedPicture(const wxString& path, wxMemoryBuffer& bytes)
{
    wxLogNull quiet;
    wxFFile file(path, "rb");
    if (!file.IsOpened())
        return false;
    const wxFileOffset length = file.Length();
    if (length <= 0 || static_cast<uint64_t>(length) > PictureLimits::MaxPictureFileBytes)
        return false;
    const size_t size = static_cast<size_t>(length);
    const size_t read = file.Read(bytes.GetWriteBuf(size), size);
    bytes.UngetWriteBuf(read);
    return read == size;
}

// Decoding a buyer's pictures is work nobody waits for, unlike the UI thread, which shares the
// processors with it: a hundred large pictures on the four workers kept the UI thread waiting
// for a processor for seconds. Each worker lowers its own priority (a thread's nice value on
// Linux) before its first picture.
void YieldToTheUiThread()
{
    static thread_local const bool lowered = [] {
        const auto thread = static_cast<id_t>(syscall(SYS_gettid));
        return setpriority(PRIO_PROCESS, thread, std::min(getpriority(PRIO_PROCESS, thread) + 10, 19)) == 0;
    }();
    (void)lowered;
}
}

ImageManager* ImageManager::Instance()
{
    static ImageManager instance;
    return &instance;
}

ImageManager::ImageManager()
    : WorkerBase(ImageWorkers)
{
}

void ImageManager::DownloadImage(const wxString& url, DownloadCallback done, AnimationCallback animated)
{
    FileManager::Instance()->Download(url, true, false,
                                      [this, url, done, animated](DownloadStatus status, const wxAny& payload) {
                                          if (status != DownloadFinished)
                                          {
                                              if (done)
                                                  done(status, wxAny(url));
                                              return;
                                          }
                                          const wxString localPath = payload.As<wxString>();
                                          EnqueueWork([this, url, localPath, done, animated] {
                                              YieldToTheUiThread();
                                              Load(url, localPath);
                                              if (done)
                                                  done(DownloadFinished, wxAny(url));
                                              CheckAnimation(url, localPath, animated);
                                          });
                                      });
}

void ImageManager::UploadImage(const wxString& localPath, UploadCallback done, AnimationCallback animated)
{
    const wxString path = ClientConfig::Instance()->GetFileHttpServer().GetBasePath() + "im/upload/uploadImage";
    FileManager::Instance()->Upload(
        localPath, path,
        [this, localPath, done, animated](UploadStatus status, const wxAny& first, const wxAny&) {
            if (status != UploadFinished)
            {
                if (done)
                    done(status, first, wxAny(localPath));
                return;
            }
            const wxString url = first.As<wxString>();
            EnqueueWork([this, url, localPath, done, animated] {
                YieldToTheUiThread();
                Load(url, localPath);
                if (done)
                    done(UploadFinished, wxAny(url), wxAny(localPath));
                CheckAnimation(url, localPath, animated);
            });
        },
        {}, true);
}

void ImageManager::Load(const wxString& remoteName, const wxString& localPath)
{
    // A picture of an unknown format, or one too large to decode, stays empty: the views show
    // their failure picture for it. The picture is kept at the size the history shows: one of
    // 50 megapixels would hold 200 MB, and a message may name a hundred; the viewer decodes the
    // file again when it is opened.
    wxMemoryBuffer bytes;
    const wxImage image =
        ReadDownloadedPicture(localPath, bytes)
            ? BoundedPicture::DecodeScaled(bytes, wxSize(PictureLimits::ShownMaxWidth, PictureLimits::ShownMaxHeight))
            : wxImage();
    std::lock_guard<std::mutex> guard(lock_);
    localPaths_.emplace(remoteName, localPath);
    images_.emplace(remoteName, image);
}

void ImageManager::CheckAnimation(const wxString& remoteName, const wxString& localPath,
                                  const AnimationCallback& animated)
{
    AnimationEntry entry{localPath, wxGenericAnimationCtrl::CreateCompatibleAnimation(), {}};
    // Counted from the file's structure and decoded once, within the frame and pixel limits.
    wxMemoryBuffer bytes;
    if (!ReadDownloadedPicture(localPath, bytes) || !BoundedPicture::IsAnimatedGif(bytes) ||
        !GifAnimationLoader::LoadBytes(bytes, entry.animation, entry.delays) || entry.delays.empty())
        return;
    {
        std::lock_guard<std::mutex> guard(lock_);
        localPaths_.emplace(remoteName, localPath);
        animations_.emplace(remoteName, entry);
    }
    if (animated)
        animated(remoteName);
}

bool ImageManager::HasImage(const wxString& remoteName)
{
    std::lock_guard<std::mutex> guard(lock_);
    return images_.count(remoteName) > 0 || animations_.count(remoteName) > 0;
}

bool ImageManager::IsAnimation(const wxString& remoteName)
{
    std::lock_guard<std::mutex> guard(lock_);
    return animations_.count(remoteName) > 0;
}

wxImage ImageManager::GetImage(const wxString& remoteName, int maxWidth, int maxHeight, wxImage* unscaled)
{
    std::lock_guard<std::mutex> guard(lock_);
    const auto found = images_.find(remoteName);
    if (found == images_.end())
    {
        if (unscaled)
            *unscaled = wxNullImage;
        return wxNullImage;
    }
    if (unscaled)
        *unscaled = found->second;
    return ScaleToFit(found->second, maxWidth, maxHeight);
}

wxImage ImageManager::ScaleToFit(const wxImage& image, int maxWidth, int maxHeight)
{
    if (!image.IsOk())
        return image;
    if (maxWidth <= 0 && maxHeight <= 0)
        return image.Copy();
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    if (maxWidth >= width && maxHeight >= height)
        return image.Copy();
    const double widthRatio = maxWidth > 0 ? static_cast<double>(width) / maxWidth : 0;
    const double heightRatio = maxHeight > 0 ? static_cast<double>(height) / maxHeight : 0;
    const double ratio = widthRatio >= heightRatio ? widthRatio : heightRatio;
    const int newWidth = ratio == widthRatio ? maxWidth : static_cast<int>(width / ratio);
    const int newHeight = ratio == heightRatio ? maxHeight : static_cast<int>(height / ratio);
    return image.Scale(newWidth, newHeight, wxIMAGE_QUALITY_HIGH);
}

bool ImageManager::GetAnimation(const wxString& remoteName, wxString& localPath, wxAnimation& animation,
                                std::vector<int>& delays)
{
    std::lock_guard<std::mutex> guard(lock_);
    delays.clear();
    const auto found = animations_.find(remoteName);
    if (found == animations_.end())
        return false;
    animation = found->second.animation;
    delays = found->second.delays;
    localPath = found->second.localPath;
    return true;
}

wxString ImageManager::GetLocalPath(const wxString& remoteName)
{
    std::lock_guard<std::mutex> guard(lock_);
    const auto found = localPaths_.find(remoteName);
    return found == localPaths_.end() ? wxString() : found->second;
}

void ImageManager::Clear()
{
    std::lock_guard<std::mutex> guard(lock_);
    localPaths_.clear();
    images_.clear();
    animations_.clear();
}
