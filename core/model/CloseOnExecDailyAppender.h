#pragma once

#include "Log4cplus.h"

#include <log4cplus/fileappender.h>

// The merchant's daily log. log4cplus opens its files without close-on-exec, the new day's file
// too, so the web engine's processes started after a rollover would hold the log open: every
// file this appender opens is marked.
class CloseOnExecDailyAppender : public log4cplus::DailyRollingFileAppender
{
public:
    // The name a log configuration gives the appender by.
    static constexpr const char* ConfigName = "shopdesk::CloseOnExecDailyAppender";

    explicit CloseOnExecDailyAppender(const log4cplus::helpers::Properties& properties);

    // Makes `ConfigName` known to log4cplus's configurators; later calls do nothing.
    static void Register();

protected:
    void append(const log4cplus::spi::InternalLoggingEvent& event) override;

private:
    void MarkOpenFile() const;
};
