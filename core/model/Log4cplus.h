#pragma once

// Debian's log4cplus is the char build, but wxWidgets defines UNICODE, which would switch the
// log4cplus headers to wide strings and a different ABI. Include log4cplus only through here.
#ifdef UNICODE
#undef UNICODE
#endif

#include <log4cplus/configurator.h>
#include <log4cplus/initializer.h>
#include <log4cplus/logger.h>
#include <log4cplus/loggingmacros.h>
