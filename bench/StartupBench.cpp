// The time from starting the Shopdesk program to its login window on the screen and drawn: what
// a merchant waits for after a click on the program's icon. The window counts by its title and
// from 100 x 100 pixels on (a toolkit's transient 1 x 1 helper window, or any other window the
// start maps first, is not what the merchant waits for), once the program's main loop answers a
// ping sent after the map: the start-up's work on the UI thread is over and the window's first
// paint is due. Each start is a fresh process; the data folder is made by a first start, whose
// figure (to the readme of the new version, whatever its title) is printed apart, as a
// merchant's daily start finds its data in place and the readme seen. A minimal wxWidgets
// program is timed the same way in the same run, start for start, as the yardstick; the processor
// time each had used by then is printed beside, as a loaded machine stretches the wall time. After the
// window, each daily start settles for a few seconds (the web processes a start leaves running
// have come up by then) and the Pss of the program's process tree is taken. Arguments: the
// number of timed starts (default 10), the program (default ./Shopdesk), the yardstick
// (default ./minimal_wx_window beside this benchmark) and the settling seconds (default 3).
// Runs on an X server with no other clients (scripts/own-display.sh), with or without a window
// manager.
#include <X11/Xlib.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "AppFolders.h"
#include "BenchStatistics.h"
#include "DatabaseManager.h"
#include "ProcessTreeMemory.h"
#include "UiPing.h"
#include "protocol/ShopdeskVersion.h"

extern char** environ;

using Clock = std::chrono::steady_clock;

namespace
{
const auto StartTimeout = std::chrono::seconds(30);

const int SmallestRealWindow = 100;
// The login window's title, and the yardstick's.
const char* const LoginTitle = "Shopdesk";
const char* const YardstickTitle = "minimal";

bool HasTitle(Display* display, Window window, const std::string& title)
{
    if (title.empty())
        return true;
    char* name = nullptr;
    if (!XFetchName(display, window, &name) || !name)
        return false;
    const bool same = title == name;
    XFree(name);
    return same;
}

// A viewable window of a real size with the title (any title when it is empty).
bool IsAwaitedWindow(Display* display, Window window, const std::string& title)
{
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable &&
           attributes.width >= SmallestRealWindow && attributes.height >= SmallestRealWindow &&
           HasTitle(display, window, title);
}

// Under a window manager the program's window shows inside the manager's frame: the root is
// told of the window's new parent and of the frame's map, while the window's own map, and the
// size it is given after it, are told to the frame. Each window given a frame is watched from
// then on and looked at again whenever something maps or changes size; a frame is never the
// awaited window.
class MapWatch
{
public:
    MapWatch(Display* display, std::string title) : display_(display), title_(std::move(title)) {}

    // The awaited window once the event shows it mapped, viewable and of its size; 0 until then.
    Window AwaitedAfter(const XEvent& event)
    {
        if (event.type == ReparentNotify)
        {
            XSelectInput(display_, event.xreparent.window, StructureNotifyMask);
            framed_.push_back(event.xreparent.window);
            frames_.push_back(event.xreparent.parent);
        }
        else if (event.type == MapNotify && !IsFrame(event.xmap.window) &&
                 IsAwaitedWindow(display_, event.xmap.window, title_))
            return event.xmap.window;
        else if (event.type != MapNotify && event.type != ConfigureNotify)
            return 0;
        for (const Window window : framed_)
            if (IsAwaitedWindow(display_, window, title_))
                return window;
        return 0;
    }

private:
    bool IsFrame(Window window) const { return std::find(frames_.begin(), frames_.end(), window) != frames_.end(); }

    Display* display_;
    std::string title_;
    std::vector<Window> framed_;
    std::vector<Window> frames_;
};

// Waits for the awaited window to be mapped and drawn; false after the time-out.
bool WaitForWindow(Display* display, const std::string& title, Clock::time_point deadline)
{
    const int fd = ConnectionNumber(display);
    MapWatch watch(display, title);
    while (Clock::now() < deadline)
    {
        while (XPending(display))
        {
            XEvent event;
            XNextEvent(display, &event);
            const Window awaited = watch.AwaitedAfter(event);
            if (awaited == 0)
                continue;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            return UiPing(awaited).AnswerWithin(left);
        }
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(fd, &readable);
        timeval pause{0, 20000};
        select(fd + 1, &readable, nullptr, nullptr, &pause);
    }
    return false;
}

void Stop(pid_t child)
{
    kill(child, SIGTERM);
    for (int i = 0; i < 500; ++i)
    {
        if (waitpid(child, nullptr, WNOHANG) == child)
            return;
        usleep(10000);
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}

// The processor time the process has used so far, its threads included: on a loaded machine the
// wall time to the window is mostly waiting for a processor, this is the work the start did.
double ProcessorMilliseconds(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const size_t close = line.rfind(')');
    if (close == std::string::npos)
        return 0;
    std::istringstream fields(line.substr(close + 2));
    std::string field;
    // After the command come state (3) ... utime (14) and stime (15).
    for (int index = 3; index < 14; ++index)
        fields >> field;
    double user = 0;
    double system = 0;
    fields >> user >> system;
    return (user + system) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

struct Start
{
    // From exec to the window drawn; negative when none came.
    double milliseconds = -1;
    // The processor time the program had used when its window was drawn.
    double processorMilliseconds = 0;
    // The process tree after the settling time; 0 when not asked for.
    double treeMegabytes = 0;
};

Start TimeOneStart(Display* display, const std::string& program, const std::string& title,
                   std::chrono::seconds settle = std::chrono::seconds(0))
{
    XSync(display, True);  // forget the events of earlier starts
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    const Clock::time_point start = Clock::now();
    pid_t child = 0;
    Start result;
    if (posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, environ) != 0)
        return result;
    const bool mapped = WaitForWindow(display, title, start + StartTimeout);
    const double elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    result.processorMilliseconds = ProcessorMilliseconds(child);
    if (mapped && settle.count() > 0)
    {
        std::this_thread::sleep_for(settle);
        result.treeMegabytes = ProcessTreeMemory::PssMegabytes(child);
    }
    Stop(child);
    if (mapped)
        result.milliseconds = elapsed;
    return result;
}

// What the merchant's click on the readme's button leaves behind; the program's folder holds the
// database key.
void MarkReadmeSeen(const std::filesystem::path& programFolder, const std::filesystem::path& root)
{
    std::filesystem::current_path(programFolder);
    AppFolders::Ensure(AppFolders::MiscFolder());
    DatabaseManager::Initialize(AppFolders::DataFolder(), root.string());
    DatabaseManager::Instance()->OpenGlobalDatabase();
    DatabaseManager::Instance()->updateVersion(ShopdeskVersion::Version());
    DatabaseManager::Finalize();
}

void UseFolders(const std::filesystem::path& root)
{
    std::filesystem::create_directories(root / "run");
    std::filesystem::permissions(root / "run", std::filesystem::perms::owner_all);
    setenv("HOME", root.c_str(), 1);
    setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (root / "run").c_str(), 1);
}
}

int main(int argc, char** argv)
{
    const int starts = argc > 1 ? std::atoi(argv[1]) : 10;
    const std::string program = std::filesystem::absolute(argc > 2 ? argv[2] : "Shopdesk").string();
    const std::string yardstick =
        argc > 3 ? std::filesystem::absolute(argv[3]).string()
                 : (std::filesystem::canonical("/proc/self/exe").parent_path() / "minimal_wx_window").string();
    const std::chrono::seconds settle(argc > 4 ? std::max(1, std::atoi(argv[4])) : 3);
    Display* display = XOpenDisplay(nullptr);
    if (!display)
    {
        std::fprintf(stderr, "startup_bench: no X display\n");
        return 1;
    }
    // A window the program or its window manager destroys while it is looked at is no fault.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    const std::filesystem::path root = std::filesystem::temp_directory_path() / ("startup-bench-" + std::to_string(getpid()));
    UseFolders(root);

    const double first = TimeOneStart(display, program, std::string()).milliseconds;
    MarkReadmeSeen(std::filesystem::path(program).parent_path(), root);
    std::vector<double> times;
    std::vector<double> trees;
    std::vector<double> processor;
    std::vector<double> yardstickTimes;
    std::vector<double> yardstickProcessor;
    for (int i = 0; i < starts; ++i)
    {
        const Start daily = TimeOneStart(display, program, LoginTitle, settle);
        const Start minimal = TimeOneStart(display, yardstick, YardstickTitle);
        if (daily.milliseconds < 0 || minimal.milliseconds < 0)
        {
            std::fprintf(stderr, "startup_bench: no window titled \"%s\" within %lld s\n",
                         daily.milliseconds < 0 ? LoginTitle : YardstickTitle,
                         static_cast<long long>(StartTimeout.count()));
            return 1;
        }
        times.push_back(daily.milliseconds);
        trees.push_back(daily.treeMegabytes);
        processor.push_back(daily.processorMilliseconds);
        yardstickTimes.push_back(minimal.milliseconds);
        yardstickProcessor.push_back(minimal.processorMilliseconds);
    }
    const double median = BenchStatistics::Median(times);
    const double minimalMedian = BenchStatistics::Median(yardstickTimes);
    std::printf("start to first window drawn, first start (no data folder yet, the readme): %.1f ms\n", first);
    std::printf("start to the login window drawn, median of %d starts: %.1f ms; a minimal wx program: %.1f ms "
                "(%.2fx)\n",
                starts, median, minimalMedian, minimalMedian > 0 ? median / minimalMedian : 0.0);
    std::printf("processor time of the program when its window was drawn, medians: %.1f ms; the minimal wx "
                "program: %.1f ms\n",
                BenchStatistics::Median(processor), BenchStatistics::Median(yardstickProcessor));
    std::printf("process tree at the login window, %lld s after it was drawn, median of %d starts: %.1f MB Pss\n",
                static_cast<long long>(settle.count()), starts, BenchStatistics::Median(trees));
    XCloseDisplay(display);
    std::filesystem::remove_all(root);
    return 0;
}
