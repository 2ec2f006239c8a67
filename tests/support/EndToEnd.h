#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <sys/types.h>
#include <vector>

#include "ChildProcess.h"
#include "TestPlatformRemote.h"

struct _XDisplay;

// One end-to-end case: the real programs in an install folder of the case's own, against the
// test platform in a process of its own, driven the way a user drives them (xdotool on the
// case's display) and judged by what the platform received and a few probe pixels.
//
// Folders: build/e2e/<test name>-<pid>/ holds install/ (Shopdesk and Crashsender hard-linked
// from build/bin, or copied, never a symbolic link, so /proc/<pid>/exe names the install
// folder; keys.cfg, log.cfg, platform.cfg copied; images/ and resources/ linked), home/ and
// data/; it stays when the case failed (or with SHOPDESK_KEEP_TEST_FOLDERS) so its logs and
// dumps can be read. The temporary and runtime (0700) folders live under the test's short
// temporary folder, since sockets in them need short paths.
//
// The case holds a connection to its display from start to end, so the X server does not
// reset between programs. Every child gets the case's environment; everything it starts is stopped by pid when the
// object goes, the program first and the platform last, then whatever still runs a program
// of the install folder (crash reporters).
class EndToEnd
{
public:
    using WindowId = unsigned long;

    struct Colour
    {
        int red = 0;
        int green = 0;
        int blue = 0;

        bool operator==(const Colour& other) const
        {
            return red == other.red && green == other.green && blue == other.blue;
        }
        bool operator!=(const Colour& other) const { return !(*this == other); }
    };

    // Position on the screen and size of a window.
    struct Geometry
    {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };

    // Generous: the programs run under the sanitizers on a busy machine.
    static const std::chrono::milliseconds DefaultTimeout;
    static const char* const ProgramName;
    static const char* const CrashReporterName;

    // Whether the program's readme of this version counts as seen (as after any earlier start,
    // so the case meets the login window first) or the global database is fresh.
    enum class Readme
    {
        Seen,
        New,
    };

    explicit EndToEnd(Readme readme = Readme::Seen);
    ~EndToEnd();
    EndToEnd(const EndToEnd&) = delete;
    EndToEnd& operator=(const EndToEnd&) = delete;

    const std::string& CaseFolder() const { return caseFolder_; }
    std::string InstallFolder() const;
    std::string HomeFolder() const;
    // XDG_DATA_HOME of the programs: their databases, logs and dumps.
    std::string DataFolder() const;
    std::string TempFolder() const;
    std::string RuntimeFolder() const;
    // The path of a program or file in the install folder.
    std::string Installed(const std::string& name) const;

    // "NAME=value" for every variable the children get.
    std::vector<std::string> Environment() const;
    // Sets or replaces a variable for the children started afterwards.
    void SetEnvironment(const std::string& name, const std::string& value);

    // Starts `testplatform <install folder> --control [arguments]` and waits for its
    // "testplatform.json"; throws when it ends or the file does not come within the time-out.
    const TestPlatformRemote& StartPlatform(std::chrono::milliseconds timeout = DefaultTimeout,
                                            const std::vector<std::string>& arguments = {});
    // Throws when the platform was not started.
    const TestPlatformRemote& Platform() const;
    ChildProcess& PlatformProcess();
    ChildProcess::Exit StopPlatform(std::chrono::milliseconds grace = ChildProcess::DefaultStopGrace);

    // Starts <install>/Shopdesk in the install folder; several may run at once.
    ChildProcess& StartShopdesk(const std::vector<std::string>& arguments = {});
    // Any program (a path, or a name looked up in PATH) with the case's environment, in the
    // install folder; stopped with the others.
    ChildProcess& Start(const std::string& program, const std::vector<std::string>& arguments);
    // The processes running the install folder's copy of a program: children of the test or
    // not (a crash reporter that the program started).
    std::vector<pid_t> RunningInstalled(const std::string& name) const;

    // A visible window whose title matches the pattern (a regular expression, as xdotool
    // reads it), waiting for it at most `timeout`; 0 after the time-out.
    WindowId FindWindow(const std::string& titlePattern, std::chrono::milliseconds timeout = DefaultTimeout);
    // Into the focused window: printable ASCII (and new lines) typed key by key, any other
    // text pasted (xdotool's typing loses such characters under load).
    void Type(const std::string& text);
    // Puts the text on the clipboard, waits until the clipboard gives it back, then ctrl+v.
    void Paste(const std::string& text);
    // Key names as xdotool reads them, several separated by spaces: "Return", "ctrl+a Delete".
    void Key(const std::string& keys);
    // Moves the pointer to (x, y) in the window and clicks the left button.
    void Click(WindowId window, int x, int y);
    void MoveTo(WindowId window, int x, int y);
    // Gives the window the keyboard focus (there is no window manager to do it on a click).
    void Focus(WindowId window);
    Geometry WindowGeometry(WindowId window);

    // The colour on the screen at a point of the root window or of a window.
    Colour ScreenPixel(int x, int y);
    Colour WindowPixel(WindowId window, int x, int y);
    // Writes the whole screen as "<case folder>/<name>.ppm", for a reader of a failed case.
    void SaveScreen(const std::string& name);

    // Runs a helper program with the case's environment and display; answers its standard
    // output. Throws when it fails or outlives the time-out (it is stopped then).
    std::string RunTool(const std::string& program, const std::vector<std::string>& arguments,
                        std::chrono::milliseconds timeout = DefaultTimeout);

private:
    void MakeFolders();
    void Install();
    void MarkReadmeSeen();
    void StopEverything();
    _XDisplay* OpenDisplay();
    static std::string CaseName();
    static std::string BuildFolder();

    std::string caseFolder_;
    std::string shortFolder_;
    std::map<std::string, std::string> overrides_;
    std::vector<std::unique_ptr<ChildProcess>> children_;
    ChildProcess* platformProcess_ = nullptr;
    std::optional<TestPlatformRemote> platform_;
    _XDisplay* display_ = nullptr;
    int pastes_ = 0;
};

inline std::ostream& operator<<(std::ostream& out, const EndToEnd::Colour& colour)
{
    return out << "rgb(" << colour.red << ", " << colour.green << ", " << colour.blue << ")";
}
