/*
 * Swaps TZ for the object's lifetime, calling tzset after each change so the C library rereads it.
 */
#include "ScopedTimeZone.h"

#include <cstdlib>
#include <ctime>

ScopedTimeZone::ScopedTimeZone(const char* zone)
{
    // Copied before setenv can overwrite it; stays empty when TZ was unset, so the destructor
    // unsets it again.
    if (const char* current = std::getenv("TZ"))
        previous_ = current;
    ::setenv("TZ", zone, 1);
    ::tzset();
}

ScopedTimeZone::~ScopedTimeZone()
{
    if (previous_)
        ::setenv("TZ", previous_->c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}
