#pragma once

#include <vector>

#include <wx/animate.h>
#include <wx/image.h>
#include <wx/string.h>

// Read-only view of the engine's decoded image store, keyed by remote name. The message
// views call it on the UI thread while they draw and copy.
class RemoteImageManagerBase
{
public:
    RemoteImageManagerBase() = default;
    virtual ~RemoteImageManagerBase() = default;

    virtual bool HasImage(const wxString& remoteName) = 0;
    virtual bool IsAnimation(const wxString& remoteName) = 0;
    // A positive width or height limits the answer's size; `unscaled`, when given, receives
    // the stored image itself.
    virtual wxImage GetImage(const wxString& remoteName, int maxWidth, int maxHeight,
                             wxImage* unscaled = nullptr) = 0;
    // Empties `delays` first; answers false and leaves the rest untouched when the name
    // holds no animation.
    virtual bool GetAnimation(const wxString& remoteName, wxString& localPath,
                              wxAnimation& animation, std::vector<int>& delays) = 0;
    // The local file the image was loaded from after its download, or an empty text.
    virtual wxString GetLocalPath(const wxString& remoteName) = 0;
    virtual void Clear() = 0;
};
