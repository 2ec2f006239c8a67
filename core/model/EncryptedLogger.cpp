/*
 * Encrypts each message and hands it to a named log4cplus logger. The constructor starts log4cplus
 * and then fetches the logger; Info, Warn and Error differ just in the level they give to Write.
 */
#include "Log4cplus.h"

#include "EncryptedLogger.h"

#include <mutex>

#include "Encryptor.h"

namespace
{
void InitializeOnce()
{
    // log4cplus 2 wants its initializer alive while anything logs; the engine's loggers live
    // until the library unloads, so the initializer does too.
    static std::once_flag once;
    // Threads that arrive together wait here until the first has built the initializer.
    std::call_once(once, [] { static log4cplus::Initializer initializer; });
}
}

struct EncryptedLogger::Impl
{
    log4cplus::Logger logger;
};

EncryptedLogger::EncryptedLogger(const char* name)
    : impl_(std::make_unique<Impl>())
{
    // Must come before getInstance: the logger is to be fetched from a running log4cplus.
    InitializeOnce();
    impl_->logger = log4cplus::Logger::getInstance(name);
}

// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
EncryptedLogger::~EncryptedLogger() = default;

void EncryptedLogger::Info(const wxString& message) const
{
    Write(Level::Info, message);
}

void EncryptedLogger::Warn(const wxString& message) const
{
    Write(Level::Warn, message);
}

void EncryptedLogger::Error(const wxString& message) const
{
    Write(Level::Error, message);
}

void EncryptedLogger::Write(Level level, const wxString& message) const
{
    const log4cplus::LogLevel logLevel = level == Level::Info   ? log4cplus::INFO_LOG_LEVEL
                                         : level == Level::Warn ? log4cplus::WARN_LOG_LEVEL
                                                                : log4cplus::ERROR_LOG_LEVEL;
    // Tested before encrypting, so a disabled level costs no cipher work; forcedLog then skips a
    // second level test.
    if (!impl_->logger.isEnabledFor(logLevel))
        return;
    impl_->logger.forcedLog(logLevel, Encryptor::EncryptLogText(message).utf8_string());
}
