// Build-time tool: renders the art table into the installation's images folder.
// Usage: art-generator TABLE OUTPUT_FOLDER
#include "ArtGenerator.h"

#include <wx/image.h>
#include <wx/init.h>

#include <clocale>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: %s TABLE OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    // File names are Chinese display names; they must reach the file system as UTF-8.
    std::setlocale(LC_ALL, "C.UTF-8");
    wxInitializer initializer(argc, argv);
    if (!initializer.IsOk())
    {
        std::fprintf(stderr, "cannot initialise the toolkit\n");
        return 1;
    }
    wxInitAllImageHandlers();
    std::vector<ArtRow> rows;
    wxArrayString errors;
    ArtGenerator generator;
    const bool ok = ArtGenerator::ReadTable(wxString::FromUTF8(argv[1]), rows, errors) &&
                    generator.Run(rows, wxString::FromUTF8(argv[2]));
    for (const wxString& error : errors)
        std::fprintf(stderr, "%s\n", error.utf8_str().data());
    for (const wxString& error : generator.GetErrors())
        std::fprintf(stderr, "%s\n", error.utf8_str().data());
    std::printf("art: %d written, %d unchanged\n", generator.GetWrittenCount(), generator.GetUnchangedCount());
    return ok ? 0 : 1;
}
