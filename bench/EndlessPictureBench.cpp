// An endless picture answer: a buyer's picture whose server sends without end, fetched the way
// the chat window fetches pictures (the engine's image download) with the program's own bounds.
// Reports, per run, how many body bytes the server got out before the download ended, how long
// that took, and how far the process's resident memory rose above where it stood before (its
// peak, from the kernel's high-water mark). Medians of the runs. Argument: runs (default 5).
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include <wx/init.h>

#include "AppFolders.h"
#include "BenchStatistics.h"
#include "DatabaseManager.h"
#include "FileManager.h"
#include "ImageManager.h"
#include "StreamingHttpServer.h"

namespace
{
using Clock = std::chrono::steady_clock;

// A field of /proc/self/status in megabytes ("VmRSS", "VmHWM").
double StatusMegabytes(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field + ":", 0) == 0)
            return std::atof(line.c_str() + field.size() + 1) / 1024.0;
    return 0;
}

// The high-water mark starts again from the resident size now.
void ResetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

struct Ended
{
    std::mutex mutex;
    std::condition_variable changed;
    bool done = false;
    int status = -1;
};

struct Run
{
    bool ok = false;
    bool failed = false;
    double sentMb = 0;
    double seconds = 0;
    double riseMb = 0;
};

Run MeasureOnce()
{
    Run run;
    StreamingHttpServer server([] {
        return [] { return std::string(64 * 1024, 'x'); };
    });
    const wxString url = wxString::Format("http://127.0.0.1:%d/endless.png", server.GetPort());
    const double before = StatusMegabytes("VmRSS");
    ResetPeak();
    Ended ended;
    const auto start = Clock::now();
    ImageManager::Instance()->DownloadImage(
        url,
        [&ended](DownloadStatus status, const wxAny&) {
            std::lock_guard<std::mutex> lock(ended.mutex);
            ended.status = status;
            ended.done = true;
            ended.changed.notify_all();
        },
        {});
    {
        std::unique_lock<std::mutex> lock(ended.mutex);
        if (!ended.changed.wait_for(lock, std::chrono::minutes(6), [&ended] { return ended.done; }))
            return run;
        run.failed = ended.status == DownloadFailed;
    }
    run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    run.riseMb = StatusMegabytes("VmHWM") - before;
    const std::optional<std::uint64_t> sent = server.WaitForBodyWritten(std::chrono::seconds(30));
    if (!sent)
        return run;
    run.sentMb = static_cast<double>(*sent) / (1024 * 1024);
    run.ok = true;
    return run;
}
}

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    wxInitializer wx;
    const std::filesystem::path home =
        std::filesystem::temp_directory_path() / ("endless-picture-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(home);
    ::setenv("XDG_DATA_HOME", home.c_str(), 1);
    ::setenv("TMPDIR", home.c_str(), 1);
    DatabaseManager::Initialize(AppFolders::DataFolder(), home.string());
    FileManager::Instance()->Start();
    std::vector<double> sent, seconds, rises;
    int failures = 0;
    for (int i = 0; i < runs; ++i)
    {
        const Run run = MeasureOnce();
        if (!run.ok || !run.failed)
        {
            ++failures;
            continue;
        }
        std::printf("endless picture answer, run %d: ended after %.1f MB sent, %.2f s; resident memory +%.1f MB\n",
                    i + 1, run.sentMb, run.seconds, run.riseMb);
        sent.push_back(run.sentMb);
        seconds.push_back(run.seconds);
        rises.push_back(run.riseMb);
    }
    if (!rises.empty())
        std::printf("endless picture answer, medians of %zu runs: ended after %.1f MB sent (bound %.0f MB), %.2f s; "
                    "resident memory +%.1f MB\n",
                    rises.size(), BenchStatistics::Median(sent),
                    static_cast<double>(FileManager::Instance()->GetDownloadLimits().maxBytes) / (1024 * 1024),
                    BenchStatistics::Median(seconds), BenchStatistics::Median(rises));
    FileManager::Instance()->Stop();
    DatabaseManager::Finalize();
    std::filesystem::remove_all(home);
    if (failures > 0)
        std::fprintf(stderr, "endless_picture_bench: %d runs did not end as failed downloads\n", failures);
    return failures == 0 ? 0 : 1;
}
