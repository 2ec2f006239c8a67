/*
 * Takes the old folder in the initialiser, before the body changes it, so the destructor can
 * restore it.
 */
#include "GalleryArtFolder.h"

#include <wx/filefn.h>

#include "ArtContactSheet.h"

GalleryArtFolder::GalleryArtFolder() : previous(wxGetCwd())
{
    ArtContactSheet::LoadArtFromInstallationFolder();
    wxSetWorkingDirectory(ArtContactSheet::InstallationFolder());
}

GalleryArtFolder::~GalleryArtFolder()
{
    wxSetWorkingDirectory(previous);
}
