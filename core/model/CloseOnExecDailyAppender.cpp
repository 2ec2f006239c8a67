#include "CloseOnExecDailyAppender.h"

#include <memory>
#include <mutex>

#include <log4cplus/spi/factory.h>
#include <log4cplus/spi/loggingevent.h>

#include "CloseOnExec.h"

CloseOnExecDailyAppender::CloseOnExecDailyAppender(const log4cplus::helpers::Properties& properties)
    : DailyRollingFileAppender(properties)
{
    MarkOpenFile();
}

void CloseOnExecDailyAppender::Register()
{
    static std::once_flag once;
    std::call_once(once, [] {
        using Factory = log4cplus::spi::FactoryTempl<CloseOnExecDailyAppender, log4cplus::spi::AppenderFactory>;
        log4cplus::spi::getAppenderFactoryRegistry().put(std::make_unique<Factory>(ConfigName));
    });
}

void CloseOnExecDailyAppender::append(const log4cplus::spi::InternalLoggingEvent& event)
{
    // Called under the appender's lock. The base opens a file anew when the event is due for the
    // next day's file, or to recover from a failed write.
    const bool opensAFile = event.getTimestamp() >= nextRolloverTime || !out.good();
    DailyRollingFileAppender::append(event);
    if (opensAFile)
        MarkOpenFile();
}

void CloseOnExecDailyAppender::MarkOpenFile() const
{
    CloseOnExec::MarkFileOpenAt(filename);
}
