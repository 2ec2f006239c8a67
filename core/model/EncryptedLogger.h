#pragma once

#include <memory>

#include <wx/string.h>

// One logger per class, named after the class. Every message text is encrypted with the log
// key before it reaches log4cplus, so log files hold only Base64 cipher text.
class EncryptedLogger
{
public:
    explicit EncryptedLogger(const char* name);
    ~EncryptedLogger();

    void Info(const wxString& message) const;
    void Warn(const wxString& message) const;
    void Error(const wxString& message) const;

private:
    enum class Level { Info, Warn, Error };
    void Write(Level level, const wxString& message) const;

    // log4cplus stays out of this header: see Log4cplus.h.
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
