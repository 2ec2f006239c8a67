/*
 * Gives one end-to-end case its own install, home, data and temporary folders, starts programs in
 * them as child processes and drives those through xdotool and xclip. The constructor prepares the
 * folders and the environment overrides, which Environment() merges with the test's own variables
 * at each start. Started children stay in children_ until the destructor stops them, and only then
 * do the folders go. Window positions and pixels are read over one X connection that stays open
 * for the whole case.
 */
#include "EndToEnd.h"

#include <cctype>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

#include "AppFolders.h"
#include "DatabaseManager.h"
#include "TestFolders.h"
#include "WaitUntil.h"
#include "protocol/ShopdeskVersion.h"

// Last: Xlib's macros (None, Bool, Status) would change the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

extern char** environ;

namespace fs = std::filesystem;

namespace
{
// Hard-linked (or copied) into the install folder, when built.
const char* const InstalledPrograms[] = {"Shopdesk", "Crashsender"};
const char* const ShippedSettings[] = {"keys.cfg", "log.cfg", "platform.cfg"};
const char* const SharedFolders[] = {"images", "resources", "Sound"};
// Not passed on: the programs must not reach the developer's desktop session.
const char* const DroppedVariables[] = {"WAYLAND_DISPLAY"};
// Counted in bytes, and applied before the pid is added to the folder's name.
const std::size_t CaseNameLength = 80;
// The delay between typed keys that xdotool keeps; shorter ones lose keys under load.
const char* const TypeDelayMs = "12";
const std::chrono::milliseconds ClipboardCheckTimeout(5000);

// Printable ASCII, newline and tab only. The check goes byte by byte, so any character that UTF-8
// stores in several bytes fails it: "é" is C3 A9, both above 0x7f. An empty text passes.
bool Typeable(const std::string& text)
{
    for (unsigned char c : text)
    {
        if (!(c >= 0x20 && c < 0x7f) && c != '\n' && c != '\t')
            return false;
    }
    return true;
}

std::string VariableName(const std::string& entry)
{
    return entry.substr(0, entry.find('='));
}

// A symbolic link would not do: /proc/<pid>/exe would then name the build's file, and
// RunningInstalled, which compares with the path in the install folder, would find nothing.
void InstallProgram(const fs::path& source, const fs::path& target)
{
    std::error_code linkError;
    fs::create_hard_link(source, target, linkError);
    if (!linkError)
        return;
    // Another file system: a copy, with the program's permissions.
    fs::copy_file(source, target, fs::copy_options::overwrite_existing);
    fs::permissions(target, fs::status(source).permissions(), fs::perm_options::replace);
}

// Channel values of one pixel by the image's masks, scaled to 0..255.
int Channel(unsigned long pixel, unsigned long mask)
{
    // Without a set bit the loop below would never end.
    if (mask == 0)
        return 0;
    int shift = 0;
    while (((mask >> shift) & 1) == 0)
        ++shift;
    // The mask's highest value becomes 255. For mask 0xF800 the shift is 11 and the maximum 31, so
    // pixel 0x8000 gives 16 * 255 / 31 = 131.
    const unsigned long maximum = mask >> shift;
    return static_cast<int>(((pixel & mask) >> shift) * 255 / maximum);
}

// Xlib's error handler is a plain function with no context argument, so the code it saw has to
// pass through a variable at file level.
int lastXError = 0;

int RecordXError(Display*, XErrorEvent* event)
{
    lastXError = event->error_code;
    return 0;
}

// Runs X calls with errors recorded instead of ending the process (a window that went away).
template <typename Calls>
void WithXErrorsCaught(Display* display, const char* what, Calls calls)
{
    // Xlib reports errors late, when the server's answer is read. This round trip brings in those
    // of earlier calls while the previous handler still stands, so they are not blamed on these
    // calls.
    XSync(display, False);
    lastXError = 0;
    const auto previous = XSetErrorHandler(RecordXError);
    calls();
    // Brings in the errors of the calls just made before the previous handler returns; without it
    // a late one would reach that handler, and Xlib's default one ends the process.
    XSync(display, False);
    XSetErrorHandler(previous);
    if (lastXError != 0)
        throw std::runtime_error(std::string("X error ") + std::to_string(lastXError) + " while reading " + what);
}
}

const std::chrono::milliseconds EndToEnd::DefaultTimeout(30000);
const char* const EndToEnd::ProgramName = "Shopdesk";
const char* const EndToEnd::CrashReporterName = "Crashsender";

EndToEnd::EndToEnd(Readme readme)
{
    // Held for the whole case: an X server resets when its last client leaves, which would
    // undo what one program set (a root colour, the clipboard) before the next one looks.
    OpenDisplay();
    MakeFolders();
    Install();
    // Needs the folders made above, and has to come before a program of the case opens the same
    // database.
    if (readme == Readme::Seen)
        MarkReadmeSeen();
    overrides_ = {
        {"HOME", HomeFolder()},
        {"XDG_DATA_HOME", DataFolder()},
        {"XDG_CONFIG_HOME", HomeFolder() + "/.config"},
        {"XDG_CACHE_HOME", HomeFolder() + "/.cache"},
        {"XDG_RUNTIME_DIR", RuntimeFolder()},
        {"TMPDIR", TempFolder()},
        {"FONTCONFIG_FILE", std::string(SHOPDESK_SOURCE_DIR) + "/resources/fonts/fonts.conf"},
        {"GDK_BACKEND", "x11"},
    };
}

EndToEnd::~EndToEnd()
{
    // First of all, since running programs may still write into the folders removed below.
    StopEverything();
    if (display_ != nullptr)
        XCloseDisplay(display_);
    std::error_code ignored;
    const bool keep = std::getenv("SHOPDESK_KEEP_TEST_FOLDERS") != nullptr;
    if (!keep)
        fs::remove_all(shortFolder_, ignored);
    // A failed case keeps its install, home and data folders for a look afterwards, but the short
    // temporary folder is already gone unless the variable is set.
    if (keep || ::testing::Test::HasFailure())
        std::cerr << "End-to-end folders kept: " << caseFolder_ << std::endl;
    else
        fs::remove_all(caseFolder_, ignored);
}

// Parameterised tests have a slash in their names, which would open a subfolder: "Login.Works/0"
// becomes "Login.Works_0". Outside a running test the name is "case".
std::string EndToEnd::CaseName()
{
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = test ? std::string(test->test_suite_name()) + "." + test->name() : "case";
    for (char& c : name)
    {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '_')
            c = '_';
    }
    return name.substr(0, CaseNameLength);
}

std::string EndToEnd::BuildFolder()
{
    return fs::path(TestFolders::ProgramFolder()).parent_path().string();
}

void EndToEnd::MakeFolders()
{
    // The pid keeps apart test processes that run the same case at once. A folder left under the
    // same name by an earlier process is cleared first.
    caseFolder_ = BuildFolder() + "/e2e/" + CaseName() + "-" + std::to_string(::getpid());
    fs::remove_all(caseFolder_);
    fs::create_directories(InstallFolder());
    fs::create_directories(HomeFolder());
    fs::create_directories(DataFolder());

    // Temporary and runtime files get a short path of their own: a Unix socket's path holds little
    // more than 100 bytes on Linux, which the build folder with a long case name can exceed.
    std::string pattern = (fs::temp_directory_path() / "e2e-XXXXXX").string();
    // mkdtemp replaces the X's in place, so afterwards pattern holds the name of the new folder.
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create the case's temporary folder");
    shortFolder_ = pattern;
    fs::create_directory(TempFolder());
    fs::create_directory(RuntimeFolder());
    // The XDG rules want the runtime folder open to its owner alone, whatever the umask gave it.
    fs::permissions(RuntimeFolder(), fs::perms::owner_all, fs::perm_options::replace);
}

void EndToEnd::Install()
{
    const fs::path bin = TestFolders::ProgramFolder();
    for (const char* program : InstalledPrograms)
    {
        // The program that has not landed yet is simply not installed.
        if (fs::exists(bin / program))
            InstallProgram(bin / program, Installed(program));
    }
    for (const char* settings : ShippedSettings)
    {
        // A copy, so that a case can change its settings without touching the build's.
        if (fs::exists(bin / settings))
            fs::copy_file(bin / settings, Installed(settings), fs::copy_options::overwrite_existing);
    }
    // Linked, not copied: a write through one of these would change the build's folder for every
    // other case.
    for (const char* folder : SharedFolders)
    {
        if (fs::is_directory(bin / folder))
            fs::create_directory_symlink(bin / folder, Installed(folder));
    }
}

// Runs the engine's database code inside the test process for a moment, with XDG_DATA_HOME
// pointing at the case's data folder, and stores the present version there. The variable is
// process-wide, so nothing else in the test may depend on it meanwhile.
void EndToEnd::MarkReadmeSeen()
{
    // The engine finds the global database through XDG_DATA_HOME: the case's own, meanwhile.
    const char* const own = std::getenv("XDG_DATA_HOME");
    // Copied, because setenv may invalidate the text that getenv returned.
    const std::string previous = own ? own : "";
    ::setenv("XDG_DATA_HOME", DataFolder().c_str(), 1);
    AppFolders::Ensure(AppFolders::MiscFolder());
    DatabaseManager::Initialize(wxString::FromUTF8(AppFolders::DataFolder().c_str()),
                                wxString::FromUTF8(TempFolder().c_str()));
    DatabaseManager::Instance()->OpenGlobalDatabase();
    DatabaseManager::Instance()->updateVersion(ShopdeskVersion::Version());
    const bool stored = DatabaseManager::Instance()->getVersion() == ShopdeskVersion::Version();
    // Closes the database while the variable still names the case's folder, and before a started
    // program opens the same file.
    DatabaseManager::Finalize();
    // A variable that was not set is removed again rather than left empty.
    if (own)
        ::setenv("XDG_DATA_HOME", previous.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
    // Checked last, so the test's own environment is restored even when this throws.
    if (!stored)
        throw std::runtime_error("the case's global database could not be prepared");
}

std::string EndToEnd::InstallFolder() const
{
    return caseFolder_ + "/install";
}

std::string EndToEnd::HomeFolder() const
{
    return caseFolder_ + "/home";
}

std::string EndToEnd::DataFolder() const
{
    return caseFolder_ + "/data";
}

std::string EndToEnd::TempFolder() const
{
    return shortFolder_ + "/tmp";
}

std::string EndToEnd::RuntimeFolder() const
{
    return shortFolder_ + "/run";
}

std::string EndToEnd::Installed(const std::string& name) const
{
    return InstallFolder() + "/" + name;
}

// Variables to be replaced are left out before the overrides are added. With two entries of one
// name a program would normally see the first, which would be the test's own value.
std::vector<std::string> EndToEnd::Environment() const
{
    std::set<std::string> replaced(std::begin(DroppedVariables), std::end(DroppedVariables));
    for (const auto& [name, value] : overrides_)
        replaced.insert(name);
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry)
    {
        if (replaced.count(VariableName(*entry)) == 0)
            environment.emplace_back(*entry);
    }
    for (const auto& [name, value] : overrides_)
        environment.push_back(name + "=" + value);
    return environment;
}

void EndToEnd::SetEnvironment(const std::string& name, const std::string& value)
{
    // Reaches only programs started from now on; a running child keeps the environment it got.
    overrides_[name] = value;
}

ChildProcess& EndToEnd::Start(const std::string& program, const std::vector<std::string>& arguments)
{
    ChildProcess::Options options;
    options.environment = Environment();
    options.workingFolder = InstallFolder();
    // Held by pointer, so the reference returned here, and platformProcess_, stay valid when the
    // list grows.
    children_.push_back(std::make_unique<ChildProcess>(program, arguments, options));
    return *children_.back();
}

const TestPlatformRemote& EndToEnd::StartPlatform(std::chrono::milliseconds timeout,
                                                  const std::vector<std::string>& arguments)
{
    // Neither StopPlatform nor a failed start clears platformProcess_, so a case can start the
    // platform only once.
    if (platformProcess_ != nullptr)
        throw std::logic_error("the test platform runs already");
    std::vector<std::string> all{InstallFolder(), "--control"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    ChildProcess& process = Start(TestFolders::ProgramFolder() + "/testplatform", all);
    platformProcess_ = &process;
    const std::string controlFile = Installed(ControlFile::FileName);
    // The control file shows that the platform is up. Watching the process as well ends the wait
    // at once when it dies early, instead of using up the whole time-out.
    WaitUntil([&] { return fs::exists(controlFile) || !process.IsRunning(); }, timeout);
    if (!fs::exists(controlFile))
    {
        // A time-out of zero just asks whether it has ended, to tell a crash from a slow start in
        // the message.
        const auto exit = process.WaitForExit(std::chrono::milliseconds(0));
        throw std::runtime_error("the test platform wrote no " + controlFile +
                                 (exit ? " and ended with " + exit->Describe() : " in time"));
    }
    platform_.emplace(TestPlatformRemote::FromFolder(InstallFolder()));
    return *platform_;
}

const TestPlatformRemote& EndToEnd::Platform() const
{
    if (!platform_)
        throw std::logic_error("the test platform was not started");
    return *platform_;
}

ChildProcess& EndToEnd::PlatformProcess()
{
    if (platformProcess_ == nullptr)
        throw std::logic_error("the test platform was not started");
    return *platformProcess_;
}

ChildProcess::Exit EndToEnd::StopPlatform(std::chrono::milliseconds grace)
{
    return PlatformProcess().Stop(grace);
}

ChildProcess& EndToEnd::StartShopdesk(const std::vector<std::string>& arguments)
{
    return Start(Installed(ProgramName), arguments);
}

// Finds processes by the path of their executable, so it also sees those that a child started
// itself, and none from another case's install folder.
std::vector<pid_t> EndToEnd::RunningInstalled(const std::string& name) const
{
    return ChildProcess::PidsRunning(Installed(name));
}

void EndToEnd::StopEverything()
{
    // Last started, first stopped: a program started after the platform ends while the platform
    // still answers it.
    for (auto child = children_.rbegin(); child != children_.rend(); ++child)
    {
        // What the case did not look at itself: a crash or a failed exit shows in the log.
        const ChildProcess::Exit exit = (*child)->Stop();
        if (!exit.Succeeded() && !exit.KilledBy(SIGTERM))
            std::cerr << "End-to-end: " << (*child)->GetProgram() << " (pid " << (*child)->GetPid() << ") ended with "
                      << exit.Describe() << std::endl;
    }
    // Programs that the children launched themselves are not in children_ and would outlive the
    // case.
    for (const char* program : InstalledPrograms)
    {
        for (pid_t pid : RunningInstalled(program))
            ChildProcess::StopPid(pid);
    }
}

// Returns what the tool wrote to standard output. Running out of time and any end but exit code 0
// throw, so callers need not check for failure; the tool's standard error goes to the test's log.
std::string EndToEnd::RunTool(const std::string& program, const std::vector<std::string>& arguments,
                              std::chrono::milliseconds timeout)
{
    ChildProcess::Options options;
    options.environment = Environment();
    options.workingFolder = InstallFolder();
    options.output = ChildProcess::Output::Capture;
    ChildProcess tool(program, arguments, options);
    const auto exit = tool.WaitForExit(timeout);
    if (!exit)
    {
        tool.Stop();
        throw std::runtime_error(program + " did not finish in time");
    }
    if (!exit->Succeeded())
        throw std::runtime_error(program + " failed with " + exit->Describe() + ": " + tool.GetOutput());
    return tool.GetOutput();
}

// Answers 0, which is no window's id in X, when nothing matched in time. With --sync xdotool
// itself waits for a match, so one search normally lasts until the window shows.
EndToEnd::WindowId EndToEnd::FindWindow(const std::string& titlePattern, std::chrono::milliseconds timeout)
{
    ChildProcess::Options options;
    options.environment = Environment();
    options.output = ChildProcess::Output::Capture;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // xdotool ends on an X error when a window goes while it looks at it (a program closing
    // its previous window): such a search is run again.
    for (auto left = timeout; left.count() > 0;
         left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()))
    {
        // Each new search gets only the time left: if the first fails after 12 of 30 seconds, the
        // second has about 18.
        ChildProcess search("xdotool", {"search", "--sync", "--onlyvisible", "--name", titlePattern}, options);
        const auto exit = search.WaitForExit(left);
        if (!exit)
        {
            search.Stop();
            return 0;
        }
        const std::string output = search.GetOutput();
        // Several windows may match, one id to a line; the first is taken.
        if (exit->Succeeded() && !output.empty())
            return std::stoul(output.substr(0, output.find('\n')));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return 0;
}

void EndToEnd::Type(const std::string& text)
{
    if (!Typeable(text))
    {
        Paste(text);
        return;
    }
    // The "--" keeps a text that begins with a dash from being read as an option.
    RunTool("xdotool", {"type", "--delay", TypeDelayMs, "--", text});
}

// Serves the text from a file through the clipboard and presses ctrl+v, so the window to paste
// into must already have the focus.
void EndToEnd::Paste(const std::string& text)
{
    const std::string file = TempFolder() + "/paste-" + std::to_string(++pastes_) + ".txt";
    TestFolders::WriteFile(file, text);
    // xclip stays behind to serve the clipboard: it must not hold the test's output open.
    ChildProcess::Options options;
    options.environment = Environment();
    options.output = ChildProcess::Output::Discard;
    ChildProcess clip("xclip", {"-selection", "clipboard", "-i", file}, options);
    const auto exit = clip.WaitForExit(DefaultTimeout);
    if (!exit || !exit->Succeeded())
        throw std::runtime_error("xclip could not take the clipboard");
    // Reads the clipboard back until it gives this very text; pressing the keys sooner could paste
    // what was there before. A failed or slow read counts as not ready yet and is tried again.
    const bool offered = WaitUntil([&] {
        try
        {
            return RunTool("xclip", {"-selection", "clipboard", "-o"}, ClipboardCheckTimeout) == text;
        }
        catch (const std::runtime_error&)
        {
            return false;
        }
    }, DefaultTimeout);
    if (!offered)
        throw std::runtime_error("the clipboard did not offer the text to paste");
    Key("ctrl+v");
}

// Key names are separated by blanks and pressed in turn: "ctrl+a Delete" becomes two arguments, a
// chord and then a single key.
void EndToEnd::Key(const std::string& keys)
{
    std::vector<std::string> arguments{"key", "--"};
    std::istringstream names(keys);
    for (std::string name; names >> name;)
        arguments.push_back(name);
    RunTool("xdotool", arguments);
}

void EndToEnd::MoveTo(WindowId window, int x, int y)
{
    RunTool("xdotool", {"mousemove", "--window", std::to_string(window), std::to_string(x), std::to_string(y)});
}

// The position counts from the window's top left corner. A single xdotool run moves and then
// clicks, and button 1 is the left one.
void EndToEnd::Click(WindowId window, int x, int y)
{
    RunTool("xdotool",
            {"mousemove", "--window", std::to_string(window), std::to_string(x), std::to_string(y), "click", "1"});
}

void EndToEnd::Focus(WindowId window)
{
    // With --sync the call returns once the window has the focus, so keys sent next go there.
    RunTool("xdotool", {"windowfocus", "--sync", std::to_string(window)});
}

_XDisplay* EndToEnd::OpenDisplay()
{
    if (display_ == nullptr)
        display_ = XOpenDisplay(nullptr);
    if (display_ == nullptr)
        throw std::runtime_error("cannot open the display");
    return display_;
}

EndToEnd::Geometry EndToEnd::WindowGeometry(WindowId window)
{
    Display* display = OpenDisplay();
    Geometry geometry;
    WithXErrorsCaught(display, "a window's geometry", [&] {
        XWindowAttributes attributes{};
        XGetWindowAttributes(display, window, &attributes);
        Window child = 0;
        // The position in the attributes counts from the parent, which may be a window manager's
        // frame. Translating the window's own corner (0, 0) to the root gives its place on the
        // screen.
        XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &geometry.x, &geometry.y, &child);
        geometry.width = attributes.width;
        geometry.height = attributes.height;
    });
    return geometry;
}

EndToEnd::Colour EndToEnd::ScreenPixel(int x, int y)
{
    Display* display = OpenDisplay();
    const int screen = DefaultScreen(display);
    // The X server refuses an image that reaches past the screen; this names the mistake instead
    // of reporting a bare X error.
    if (x < 0 || y < 0 || x >= DisplayWidth(display, screen) || y >= DisplayHeight(display, screen))
        throw std::out_of_range("a probe pixel off the screen");
    // Stays empty when no image came, so that a failed read cannot pass for a black pixel.
    std::optional<Colour> colour;
    WithXErrorsCaught(display, "the screen", [&] {
        XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
        if (image == nullptr)
            return;
        const unsigned long pixel = XGetPixel(image, 0, 0);
        colour = Colour{Channel(pixel, image->red_mask), Channel(pixel, image->green_mask), Channel(pixel, image->blue_mask)};
        XDestroyImage(image);
    });
    if (!colour)
        throw std::runtime_error("the screen gave no image");
    return *colour;
}

// Reads the screen and not the window, so whatever covers the point is what gets measured. For a
// window at (100, 50) the point (10, 5) is the screen's (110, 55).
EndToEnd::Colour EndToEnd::WindowPixel(WindowId window, int x, int y)
{
    const Geometry geometry = WindowGeometry(window);
    return ScreenPixel(geometry.x + x, geometry.y + y);
}
