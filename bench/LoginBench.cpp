// The time from IMClient::Login to the first XMPP connection (LOGIN_CONNECTED) for a merchant
// with many contacts, against the test platform: phone login, seller login, the user's
// database and log, the registry fill and the connection. Prints the median of several runs.
// Arguments: the number of contacts (default 2000) and of runs (default 5). Run from the
// program folder, which holds "keys.cfg" and "log.cfg"; the data lands in a temporary folder.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include <unistd.h>
#include <wx/init.h>

#include "AppFolders.h"
#include "ClientConfig.h"
#include "DatabaseManager.h"
#include "IMClient.h"
#include "TestPlatform.h"

using Clock = std::chrono::steady_clock;

namespace
{
TestDataSet ManyContacts(int count)
{
    TestDataSet data = TestDataSet::Small();
    data.contacts.clear();
    for (int i = 0; i < count; ++i)
    {
        const std::string jid = "buyer" + std::to_string(i) + "@im.korvex.test";
        data.contacts.push_back({jid, "买家", 0});
        data.users.push_back({jid, "买家", "", 1, i % 2});
    }
    return data;
}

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

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
}

int main(int argc, char** argv)
{
    const int contacts = argc > 1 ? std::atoi(argv[1]) : 2000;
    const int runs = std::max(1, argc > 2 ? std::atoi(argv[2]) : 5);
    const std::string home = (std::filesystem::temp_directory_path() / ("login-bench-" + std::to_string(::getpid()))).string();
    ::setenv("XDG_DATA_HOME", home.c_str(), 1);
    wxInitializer wx;
    DatabaseManager::Initialize(AppFolders::DataFolder(), home);
    AppFolders::Ensure(AppFolders::MiscFolder());
    int failures = 0;
    {
        TestPlatform platform(ManyContacts(contacts));
        platform.WriteClientConfig(home);
        ClientConfig::Instance()->ParseFile(home + "/im.cfg");
        IMClient* client = IMClient::Instance();
        client->SetStopPause(std::chrono::milliseconds(0));
        const TestAccount& account = platform.GetData().accounts.front();
        std::vector<double> milliseconds;
        for (int run = 0; run < runs; ++run)
        {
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
            if (phoneDone && waiter.WaitFor(LOGIN_CONNECTED) == LOGIN_CONNECTED)
                milliseconds.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            else
                ++failures;
            client->Stop();
        }
        if (!milliseconds.empty())
            std::printf("login to connected, %d contacts: median %.1f ms over %zu runs\n", contacts,
                        Median(milliseconds), milliseconds.size());
    }
    DatabaseManager::Finalize();
    std::filesystem::remove_all(home);
    if (failures > 0)
        std::fprintf(stderr, "%d of %d logins did not connect.\n", failures, runs);
    return failures == 0 ? 0 : 1;
}
