#pragma once

#include <string>

// The one place that spells the client's folders, shared by every program so that the GUI,
// the engine and the crash uploader agree (folder names are case-sensitive here).
// Everything lives under $XDG_DATA_HOME (default ~/.local/share) in "korvex".
class AppFolders
{
public:
    static std::string DataFolder();
    // Global database folder: "<data>/Misc".
    static std::string MiscFolder();
    // Per-user folder holding "data.db": "<data>/<user name>"; a "/" in the name becomes "_".
    static std::string UserFolder(const std::string& userName);
    // Per-user log folder: "<data>/<user name>/log".
    static std::string LogFolder(const std::string& userName);
    // Crash dumps left for upload: "<data>/dump".
    static std::string DumpFolder();
    // Creates the folder and its parents (owner-only access); answers whether it exists after.
    static bool Ensure(const std::string& folder);
    // False when neither XDG_DATA_HOME nor HOME names a folder.
    static bool HasDataHome();
    // Per-user rendezvous of the crash server and its clients: "$XDG_RUNTIME_DIR/korvex", else
    // "/tmp/korvex-<uid>".
    static std::string RuntimeFolder();
    // The desktop's per-user autostart entries: "$XDG_CONFIG_HOME/autostart", default
    // "~/.config/autostart".
    static std::string AutostartFolder();
    // Creates the folder (0700) when missing; answers true only when it is a directory of ours
    // (not a link) that neither group nor others can enter.
    static bool EnsurePrivate(const std::string& folder);
};
