#pragma once

#include <optional>
#include <string>

// Sets the process's time zone for one case and gives back the one it found: cases of a program
// share a process, and a zone left behind moves every later case's local times.
class ScopedTimeZone
{
public:
    explicit ScopedTimeZone(const char* zone);
    ~ScopedTimeZone();

    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    std::optional<std::string> previous_;
};
