/*
 * Turns a picture into file bytes in memory, then puts them on disk only if the file there
 * differs. Encode picks the format from the extension and StoreIfChanged compares and writes; the
 * caller carries the bytes from one to the other.
 */
#include "ArtFileStore.h"

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/mstream.h>

bool ArtFileStore::Encode(const wxImage& image, const wxString& file, std::vector<unsigned char>& bytes)
{
    const wxString extension = wxFileName(file).GetExt().Lower();
    wxMemoryOutputStream stream;
    bool saved = false;
    if (extension == "png")
        saved = image.SaveFile(stream, wxBITMAP_TYPE_PNG);
    else if (extension == "jpg")
    {
        wxImage flat = FlattenOnWhite(image);
        flat.SetOption(wxIMAGE_OPTION_QUALITY, 92);
        saved = flat.SaveFile(stream, wxBITMAP_TYPE_JPEG);
    }
    else if (extension == "cur")
        saved = image.SaveFile(stream, wxBITMAP_TYPE_CUR);
    // An extension that no branch knows also ends here, with `bytes` left as it was.
    if (!saved)
        return false;
    bytes.resize(stream.GetLength());
    stream.CopyTo(bytes.data(), bytes.size());
    return true;
}

bool ArtFileStore::StoreIfChanged(const wxString& path, const std::vector<unsigned char>& bytes, bool& failed)
{
    failed = false;
    wxFFile existing;
    if (wxFileName::FileExists(path) && existing.Open(path, "rb"))
    {
        std::vector<unsigned char> current(static_cast<size_t>(existing.Length()));
        // A file that cannot be read in full counts as different and is written anew.
        const bool same = existing.Read(current.data(), current.size()) == current.size() && current == bytes;
        existing.Close();
        if (same)
            return false;
    }
    const wxFileName target(path);
    wxFFile output;
    // The order matters: the folder must exist before the file opens, and closing counts as part
    // of the write because buffered data may fail only then.
    failed = !wxFileName::Mkdir(target.GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL) || !output.Open(path, "wb") ||
             output.Write(bytes.data(), bytes.size()) != bytes.size() || !CloseOnce(output);
    return !failed;
}

bool ArtFileStore::CloseOnce(wxFFile& file)
{
    // A failed fclose (a full disk) has still released the stream, yet wxFFile keeps the pointer and
    // would close it again on destruction.
    if (file.Close())
        return true;
    file.Detach();
    return false;
}

wxImage ArtFileStore::FlattenOnWhite(const wxImage& image)
{
    // Assigning a wxImage shares its pixels, and writing through GetData would change the caller's
    // picture too, hence the real copy.
    wxImage flat = image.Copy();
    if (!flat.HasAlpha())
        return flat;
    unsigned char* rgb = flat.GetData();
    const unsigned char* alpha = flat.GetAlpha();
    const int pixels = flat.GetWidth() * flat.GetHeight();
    // Black at alpha 51 becomes (0 * 51 + 255 * 204) / 255 = 204, a light grey; alpha 255 keeps
    // the colour.
    for (int i = 0; i < pixels; ++i)
        for (int channel = 0; channel < 3; ++channel)
            rgb[3 * i + channel] = static_cast<unsigned char>((rgb[3 * i + channel] * alpha[i] + 255 * (255 - alpha[i])) / 255);
    flat.ClearAlpha();
    return flat;
}
