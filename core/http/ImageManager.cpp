#include "ImageManager.h"

#include <wx/generic/animate.h>
#include <wx/log.h>

#include "ClientConfig.h"
#include "FileManager.h"

namespace
{
const int ImageWorkers = 4;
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
                                          if (status == DownloadFinished)
                                          {
                                              const wxString localPath = payload.As<wxString>();
                                              Load(url, localPath);
                                              QueueAnimationCheck(url, localPath, animated);
                                          }
                                          if (done)
                                              done(status, wxAny(url));
                                      });
}

void ImageManager::UploadImage(const wxString& localPath, UploadCallback done, AnimationCallback animated)
{
    const wxString path = ClientConfig::Instance()->GetFileHttpServer().GetBasePath() + "im/upload/uploadImage";
    FileManager::Instance()->Upload(
        localPath, path,
        [this, localPath, done, animated](UploadStatus status, const wxAny& first, const wxAny&) {
            if (status == UploadFinished)
            {
                const wxString url = first.As<wxString>();
                Load(url, localPath);
                QueueAnimationCheck(url, localPath, animated);
            }
            if (done)
                done(status, first, wxAny(localPath));
        },
        {}, true);
}

void ImageManager::Load(const wxString& remoteName, const wxString& localPath)
{
    wxImage image;
    {
        wxLogNull quiet;
        image.LoadFile(localPath, wxBITMAP_TYPE_ANY);
    }
    std::lock_guard<std::mutex> guard(lock_);
    localPaths_.emplace(remoteName, localPath);
    images_.emplace(remoteName, image);
}

void ImageManager::QueueAnimationCheck(const wxString& remoteName, const wxString& localPath,
                                       AnimationCallback animated)
{
    EnqueueWork([this, remoteName, localPath, animated] { CheckAnimation(remoteName, localPath, animated); });
}

void ImageManager::CheckAnimation(const wxString& remoteName, const wxString& localPath,
                                  const AnimationCallback& animated)
{
    AnimationEntry entry{localPath, wxGenericAnimationCtrl::CreateCompatibleAnimation(), {}};
    {
        wxLogNull quiet;
        if (wxImage::GetImageCount(localPath, wxBITMAP_TYPE_GIF) <= 1)
            return;
        // The GTK animation reads no frames; the generic one does.
        if (!entry.animation.LoadFile(localPath, wxANIMATION_TYPE_GIF))
            return;
    }
    for (unsigned int frame = 0; frame < entry.animation.GetFrameCount(); ++frame)
        entry.delays.push_back(entry.animation.GetDelay(frame));
    if (entry.delays.empty())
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
