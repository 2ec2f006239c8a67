#pragma once

#include <wx/string.h>

// Theme pictures and animations are read relative to the installation folder: while this
// lives, the art is loaded and the working folder is that folder; the previous one comes back
// after.
class GalleryArtFolder
{
public:
    GalleryArtFolder();
    ~GalleryArtFolder();
    GalleryArtFolder(const GalleryArtFolder&) = delete;
    GalleryArtFolder& operator=(const GalleryArtFolder&) = delete;

private:
    wxString previous;
};
