#include "CloseOnExecDailyAppender.h"

#include <fcntl.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <log4cplus/spi/factory.h>
#include <log4cplus/spi/loggingevent.h>

#include "TestFolders.h"

namespace fs = std::filesystem;

namespace
{
// Whether each descriptor of this process open on the file is closed on exec; none open is a
// failure of its own.
::testing::AssertionResult EveryDescriptorClosedOnExec(const std::string& path)
{
    const std::string wanted = fs::canonical(path).string();
    int open = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc/self/fd"))
    {
        std::error_code error;
        if (fs::read_symlink(entry.path(), error).string() != wanted || error)
            continue;
        ++open;
        const int fd = std::stoi(entry.path().filename().string());
        if ((::fcntl(fd, F_GETFD) & FD_CLOEXEC) == 0)
            return ::testing::AssertionFailure() << "descriptor " << fd << " is inherited by a started program";
    }
    if (open == 0)
        return ::testing::AssertionFailure() << "no descriptor is open on " << path;
    return ::testing::AssertionSuccess();
}

log4cplus::spi::InternalLoggingEvent EventAt(log4cplus::helpers::Time time)
{
    return log4cplus::spi::InternalLoggingEvent("merchant", log4cplus::INFO_LOG_LEVEL, "", {}, "line", "main", "main",
                                                time, __FILE__, __LINE__);
}
}

// The web engine's processes start whenever a page is first shown, also after the day's log
// file was replaced by the next day's: neither file may be handed to them.
TEST(CloseOnExecDailyAppenderTest, TheFirstFileAndTheNextDaysAreClosedOnExec)
{
    const std::string file = TestFolders::Temp() + "/merchant.log";
    log4cplus::helpers::Properties properties;
    properties.setProperty("File", file);
    properties.setProperty("Schedule", "DAILY");
    properties.setProperty("DatePattern", "%Y-%m-%d");
    properties.setProperty("layout", "log4cplus::SimpleLayout");
    log4cplus::SharedAppenderPtr appender(new CloseOnExecDailyAppender(properties));
    EXPECT_TRUE(EveryDescriptorClosedOnExec(file));

    const auto twoDaysLater = log4cplus::helpers::now() + std::chrono::hours(48);
    appender->doAppend(EventAt(twoDaysLater));
    std::vector<std::string> rolled;
    for (const fs::directory_entry& entry : fs::directory_iterator(TestFolders::Temp()))
        if (entry.path().filename().string().rfind("merchant.log.", 0) == 0)
            rolled.push_back(entry.path().filename().string());
    EXPECT_EQ(rolled.size(), 1u) << "the day's file was not put aside";
    EXPECT_TRUE(EveryDescriptorClosedOnExec(file));
    appender->close();
}

// The program's shipped configuration names the appender; a configurator finds it by that name.
TEST(CloseOnExecDailyAppenderTest, ItsNameIsKnownToTheConfigurators)
{
    CloseOnExecDailyAppender::Register();
    CloseOnExecDailyAppender::Register();
    EXPECT_NE(log4cplus::spi::getAppenderFactoryRegistry().get(CloseOnExecDailyAppender::ConfigName), nullptr);
}
