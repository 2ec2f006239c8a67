/*
 * Runs a crash generation server inside the test's own process and turns its callbacks into lists
 * the test can poll. The callbacks append to these lists under one mutex; the waits and the
 * getters read them under the same mutex, so a test may ask while the server works. Ask Started()
 * first: after a failed start there is nothing to wait for.
 */
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "AppFolders.h"
#include "CrashGenerationServer.h"
#include "TestFolders.h"
#include "WaitUntil.h"

// The socket side of the crash server run inside the test, recording its callbacks.
class CrashServerHarness
{
public:
    struct Dump
    {
        pid_t pid;
        std::string path;
        std::vector<CrashMessages::NamedValue> entries;
    };

    explicit CrashServerHarness(bool refuseTracing = false,
                                std::chrono::milliseconds dumpTimeBound = CrashGenerationServer::DefaultDumpTimeBound)
        : server_(DumpFolder(), refuseTracing, Callbacks(), dumpTimeBound)
    {
        AppFolders::Ensure(DumpFolder());
        // Start is reached only when Create succeeded; a failure of either leaves started_ false.
        started_ = server_.Create() && server_.Start();
    }

    static std::string DumpFolder() { return AppFolders::DumpFolder(); }
    static std::string HelperPath() { return TestFolders::ProgramFolder() + "/CrashingHelper"; }

    bool Started() const { return started_; }

    // More than count dumps also satisfy it.
    bool WaitForDumps(size_t count)
    {
        return WaitUntil([&] { return Dumps().size() >= count; });
    }

    bool WaitForExit(pid_t pid)
    {
        return WaitUntil([&] {
            std::lock_guard<std::mutex> guard(lock_);
            for (pid_t exited : exited_)
                if (exited == pid)
                    return true;
            return false;
        });
    }

    // Gives a copy, so the caller can walk it without the lock while callbacks go on adding.
    std::vector<Dump> Dumps() const
    {
        std::lock_guard<std::mutex> guard(lock_);
        return dumps_;
    }

    // The senders of the dump requests that were refused.
    std::vector<pid_t> Refused() const
    {
        std::lock_guard<std::mutex> guard(lock_);
        return refused_;
    }

private:
    CrashGenerationServer::Callbacks Callbacks()
    {
        CrashGenerationServer::Callbacks callbacks;
        callbacks.clientConnected = [](pid_t) {};
        callbacks.dumpWritten = [this](pid_t pid, const std::string& path,
                                       const std::vector<CrashMessages::NamedValue>& entries) {
            std::lock_guard<std::mutex> guard(lock_);
            dumps_.push_back({pid, path, entries});
        };
        callbacks.clientExited = [this](pid_t pid) {
            std::lock_guard<std::mutex> guard(lock_);
            exited_.push_back(pid);
        };
        callbacks.dumpRefused = [this](pid_t sender) {
            std::lock_guard<std::mutex> guard(lock_);
            refused_.push_back(sender);
        };
        return callbacks;
    }

    mutable std::mutex lock_;
    std::vector<Dump> dumps_;
    std::vector<pid_t> exited_;
    std::vector<pid_t> refused_;
    // Declared after the lock and the lists, so it is built after them and destroyed before them:
    // its callbacks capture this and append to those members.
    CrashGenerationServer server_;
    bool started_ = false;
};
