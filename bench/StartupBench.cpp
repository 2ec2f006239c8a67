// The time from starting the Shopdesk program to its first real window on the screen and
// drawn: what a merchant waits for after a click on the program's icon. A window counts from
// 100 x 100 pixels on (a toolkit's transient 1 x 1 helper window is not what the merchant
// waits for) once the program's main loop answers a ping sent after the map: the start-up's
// work on the UI thread is over and the window's first paint is due. Each start is a fresh process; the data folder is made by a first
// start, whose figure (to the readme of the new version) is printed apart, as a merchant's
// daily start finds its data in place and the readme seen. A minimal wxWidgets program is
// timed the same way in the same run, start for start, as the yardstick. Arguments: the
// number of timed starts (default 10), the program (default ./Shopdesk) and the yardstick
// (default ./minimal_wx_window beside this benchmark). Runs on an X server with no other
// clients (scripts/own-display.sh).
#include <X11/Xlib.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "AppFolders.h"
#include "BenchStatistics.h"
#include "DatabaseManager.h"
#include "UiPing.h"
#include "protocol/ShopdeskVersion.h"

extern char** environ;

using Clock = std::chrono::steady_clock;

namespace
{
const auto StartTimeout = std::chrono::seconds(30);

const int SmallestRealWindow = 100;

bool IsRealWindow(Display* display, Window window)
{
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) && attributes.width >= SmallestRealWindow &&
           attributes.height >= SmallestRealWindow;
}

// Waits for the next top-level window of a real size to be mapped and drawn; false after the
// time-out.
bool WaitForFirstWindow(Display* display, Clock::time_point deadline)
{
    const int fd = ConnectionNumber(display);
    while (Clock::now() < deadline)
    {
        while (XPending(display))
        {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != MapNotify || !IsRealWindow(display, event.xmap.window))
                continue;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            return UiPing(event.xmap.window).AnswerWithin(left);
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

// Milliseconds from exec to the first real window drawn, or a negative value when none came.
double TimeOneStart(Display* display, const std::string& program)
{
    XSync(display, True);  // forget the events of earlier starts
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    const Clock::time_point start = Clock::now();
    pid_t child = 0;
    if (posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, environ) != 0)
        return -1;
    const bool mapped = WaitForFirstWindow(display, start + StartTimeout);
    const double elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    Stop(child);
    return mapped ? elapsed : -1;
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
    Display* display = XOpenDisplay(nullptr);
    if (!display)
    {
        std::fprintf(stderr, "startup_bench: no X display\n");
        return 1;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    const std::filesystem::path root = std::filesystem::temp_directory_path() / ("startup-bench-" + std::to_string(getpid()));
    UseFolders(root);

    const double first = TimeOneStart(display, program);
    MarkReadmeSeen(std::filesystem::path(program).parent_path(), root);
    std::vector<double> times;
    std::vector<double> yardstickTimes;
    for (int i = 0; i < starts; ++i)
    {
        const double elapsed = TimeOneStart(display, program);
        const double minimal = TimeOneStart(display, yardstick);
        if (elapsed < 0 || minimal < 0)
        {
            std::fprintf(stderr, "startup_bench: no window within %lld s\n", static_cast<long long>(StartTimeout.count()));
            return 1;
        }
        times.push_back(elapsed);
        yardstickTimes.push_back(minimal);
    }
    const double median = BenchStatistics::Median(times);
    const double minimalMedian = BenchStatistics::Median(yardstickTimes);
    std::printf("start to first window drawn, first start (no data folder yet, the readme): %.1f ms\n", first);
    std::printf("start to the login window drawn, median of %d starts: %.1f ms; a minimal wx program: %.1f ms "
                "(%.2fx)\n",
                starts, median, minimalMedian, minimalMedian > 0 ? median / minimalMedian : 0.0);
    XCloseDisplay(display);
    std::filesystem::remove_all(root);
    return 0;
}
