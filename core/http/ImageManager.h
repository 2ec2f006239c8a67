#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <vector>

#include <wx/animate.h>
#include <wx/image.h>

#include "FileTransferStatus.h"
#include "RemoteImageManagerBase.h"
#include "WorkerBase.h"

// The decoded images of chat messages under their remote names: downloaded and uploaded
// through FileManager, kept decoded at the size the history shows (the file stays on disk for
// the viewer), with animated GIFs kept as animations as well. Four workers decode the
// pictures, never the thread that finished the transfer (for a file already on disk, the
// caller's); the message views read the store on the UI thread.
class ImageManager : public WorkerBase, public RemoteImageManagerBase
{
public:
    // Told the remote name once the image turned out to be an animation.
    using AnimationCallback = std::function<void(const wxString&)>;

    static ImageManager* Instance();

    // Reports the status with the URL as payload once the picture is decoded, on a worker.
    void DownloadImage(const wxString& url, DownloadCallback done, AnimationCallback animated);
    // Reports the status, the remote URL (int 0 on failure) and the local path.
    void UploadImage(const wxString& localPath, UploadCallback done, AnimationCallback animated);

    bool HasImage(const wxString& remoteName) override;
    bool IsAnimation(const wxString& remoteName) override;
    wxImage GetImage(const wxString& remoteName, int maxWidth, int maxHeight, wxImage* unscaled = nullptr) override;
    bool GetAnimation(const wxString& remoteName, wxString& localPath, wxAnimation& animation,
                      std::vector<int>& delays) override;
    wxString GetLocalPath(const wxString& remoteName) override;
    void Clear() override;

    // The image scaled to fit the limits; a limit that is not positive does not bind.
    static wxImage ScaleToFit(const wxImage& image, int maxWidth, int maxHeight);

private:
    struct AnimationEntry
    {
        wxString localPath;
        wxAnimation animation;
        std::vector<int> delays;
    };

    ImageManager();

    // Decodes the file and keeps it under the name, also when it does not decode.
    void Load(const wxString& remoteName, const wxString& localPath);
    void CheckAnimation(const wxString& remoteName, const wxString& localPath, const AnimationCallback& animated);

    std::map<wxString, wxString> localPaths_;
    std::map<wxString, wxImage> images_;
    std::map<wxString, AnimationEntry> animations_;
    // A standard mutex, never destroyed through pthread_mutex_destroy: the ThreadSanitizer
    // rule for the ends of wxWidgets' own mutexes (scripts/tsan.supp) cannot cover it.
    std::mutex lock_;
};
