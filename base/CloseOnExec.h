#pragma once

#include <string>

// Descriptors that a library opens without close-on-exec, found after the fact and marked.
// WebKit starts its processes inheriting every descriptor that is not closed on exec: a log,
// a lock or a listening socket of the program would stay open in them.
class CloseOnExec
{
public:
    // The descriptor of the file open at `path` (a log that log4cplus opened).
    static bool MarkFileOpenAt(const std::string& path);
    // The socket bound to the Unix socket `path` (wx's IPC server opens its own).
    static bool MarkSocketBoundTo(const std::string& path);

private:
    template <typename Matches>
    static bool MarkWhere(Matches matches);
};
