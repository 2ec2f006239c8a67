// The time from IMClient::Login to the first XMPP connection (LOGIN_CONNECTED) and to all
// contacts loaded (the user-details callback told of every contact) for a merchant with many
// contacts, against the test platform: phone login, seller login, the user's database and
// log, the registry fill and the connection. Every run is a fresh process with a fresh data
// folder: its first login is the one a merchant sits through after starting the program, and
// is printed apart from the logins repeated in that process. Prints the medians over the runs
// per contact count. Arguments: the number of runs (default 5), then the contact counts
// (default 200, 2000 and 20000). Run from the program folder, which holds "keys.cfg" and
// "log.cfg"; the data lands in a temporary folder. A run is the same program with
// "--run <contacts>"; it prints "figure <name> <ms>".
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>
#include <wx/init.h>

#include "AppFolders.h"
#include "ClientConfig.h"
#include "DatabaseManager.h"
#include "FreshProcessRuns.h"
#include "IMClient.h"
#include "TestPlatform.h"

using Clock = std::chrono::steady_clock;

namespace
{
// Waits for the end of one login: connected, or any failure.
class LoginWaiter
{
public:
    IMClient::LoginCallback Callback()
    {
        return [this](LoginStatus status, wxAny) {
            std::lock_guard<std::mutex> lock(mutex_);
            last_ = status;
            changed_.notify_all();
        };
    }

    // Answers the status that ended the wait, or -1 on a time-out.
    int WaitFor(LoginStatus status)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        const bool ended = changed_.wait_for(lock, std::chrono::seconds(60), [&] {
            return last_ == status || last_ == LOGIN_FAILED || last_ == LOGIN_LOCKED;
        });
        const int result = ended ? last_ : -1;
        last_ = -1;
        return result;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int last_ = -1;
};

// Counts the contacts whose details have arrived.
class ContactsLoaded
{
public:
    explicit ContactsLoaded(const TestDataSet& data)
    {
        for (const auto& contact : data.contacts)
            expected_.insert(wxString::FromUTF8(contact.jid));
    }

    IMClient::JidCallback Callback()
    {
        return [this](wxString jid) {
            std::lock_guard<std::mutex> lock(mutex_);
            if (expected_.count(jid) != 0)
                loaded_.insert(jid);
            if (loaded_.size() == expected_.size())
                changed_.notify_all();
        };
    }

    void Reset()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        loaded_.clear();
    }

    bool WaitForAll()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(120), [this] { return loaded_.size() == expected_.size(); });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::set<wxString> expected_;
    std::set<wxString> loaded_;
};

double MillisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Logins after the first in one process.
constexpr int RepeatedLogins = 3;

// One process's logins: the first, then the repeated ones. Prints their figures and answers
// the number of logins that failed.
int MeasureLogins(int contacts, const std::string& home)
{
    const TestDataSet data = TestDataSet::ManyContacts(contacts);
    TestPlatform platform(data);
    platform.WriteClientConfig(home);
    ClientConfig::Instance()->ParseFile(home + "/im.cfg");
    IMClient* client = IMClient::Instance();
    client->SetStopPause(std::chrono::milliseconds(0));
    ContactsLoaded loaded(data);
    client->SetUserInfoCallback(loaded.Callback());
    const TestAccount& account = platform.GetData().accounts.front();
    std::vector<double> connected;
    std::vector<double> allLoaded;
    int failures = 0;
    for (int run = 0; run < 1 + RepeatedLogins; ++run)
    {
        loaded.Reset();
        client->Start();
        LoginUserInfo user;
        user.SetType(IM_TYPE_SELLER);
        user.SetUserName(wxString::FromUTF8(account.userName));
        user.SetPassword(wxString::FromUTF8(account.password));
        LoginWaiter waiter;
        const auto start = Clock::now();
        client->Login(user, waiter.Callback());
        const bool phoneDone = waiter.WaitFor(LOGIN_PHONE_DONE) == LOGIN_PHONE_DONE;
        if (phoneDone)
            client->LoginHttp();
        const std::string which = run == 0 ? "first" : "repeated";
        const std::string count = std::to_string(contacts);
        if (phoneDone && waiter.WaitFor(LOGIN_CONNECTED) == LOGIN_CONNECTED)
        {
            FreshProcessRuns::Print(which + "_connected_" + count, MillisecondsSince(start));
            if (loaded.WaitForAll())
                FreshProcessRuns::Print(which + "_loaded_" + count, MillisecondsSince(start));
            else
                ++failures;
        }
        else
            ++failures;
        client->Stop();
    }
    client->SetUserInfoCallback(nullptr);
    FreshProcessRuns::Print("failures_" + std::to_string(contacts), failures);
    return failures;
}

// One fresh process: a data folder of its own, its logins, and the folder removed.
int RunOneProcess(int contacts)
{
    const std::string home =
        (std::filesystem::temp_directory_path() / ("login-bench-" + std::to_string(::getpid()))).string();
    ::setenv("XDG_DATA_HOME", home.c_str(), 1);
    int failures = 0;
    {
        wxInitializer wx;
        DatabaseManager::Initialize(AppFolders::DataFolder(), home);
        AppFolders::Ensure(AppFolders::MiscFolder());
        failures = MeasureLogins(contacts, home);
        DatabaseManager::Finalize();
    }
    std::filesystem::remove_all(home);
    return failures == 0 ? 0 : 1;
}

size_t CountOf(const FreshProcessRuns::Figures& figures, const std::string& name)
{
    const auto found = figures.find(name);
    return found == figures.end() ? 0 : found->second.size();
}
}

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "--run")
        return RunOneProcess(std::max(1, std::atoi(argv[2])));
    const int runs = std::max(1, argc > 1 ? std::atoi(argv[1]) : 5);
    std::vector<int> contactCounts;
    for (int i = 2; i < argc; ++i)
        contactCounts.push_back(std::max(1, std::atoi(argv[i])));
    if (contactCounts.empty())
        contactCounts = {200, 2000, 20000};
    std::printf("logins, each run a fresh process with a fresh data folder (%d runs):\n", runs);
    double failures = 0;
    for (const int contacts : contactCounts)
    {
        const std::string count = std::to_string(contacts);
        const FreshProcessRuns::Figures figures = FreshProcessRuns::Collect({"--run", count}, runs);
        const auto failed = figures.find("failures_" + count);
        if (failed == figures.end() || failed->second.size() < static_cast<size_t>(runs))
            failures += runs;
        else
            for (const double value : failed->second)
                failures += value;
        const auto median = [&](const std::string& name) { return FreshProcessRuns::MedianOf(figures, name + count); };
        std::printf("%6d contacts: first login of a process: connected %7.1f ms, all contacts loaded %7.1f ms "
                    "(median of %zu)\n",
                    contacts, median("first_connected_"), median("first_loaded_"),
                    CountOf(figures, "first_loaded_" + count));
        std::printf("%6d contacts: repeated logins:               connected %7.1f ms, all contacts loaded %7.1f ms "
                    "(median of %zu)\n",
                    contacts, median("repeated_connected_"), median("repeated_loaded_"),
                    CountOf(figures, "repeated_loaded_" + count));
    }
    if (failures > 0)
        std::fprintf(stderr, "%.0f logins did not connect or load every contact.\n", failures);
    return failures == 0 ? 0 : 1;
}
