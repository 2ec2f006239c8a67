/*
 * Checks that a login lock lets one holder at a time have an account, within this process and
 * across processes, and that it refuses when its folder is unsuitable. Other processes are played
 * by forked children that report through their exit status.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "TestFolders.h"
#include "platform/LoginLock.h"

namespace
{
std::string LockFolder()
{
    return TestFolders::RuntimeHome() + "/korvex";
}

// Whether another process can take the account now.
bool AcquiredByAnotherProcess(const wxString& account)
{
    const pid_t child = fork();
    if (child == 0)
    {
        LoginLock lock(LockFolder());
        // _exit ends the child without running the test program's destructors and exit handlers,
        // which belong to the parent.
        _exit(lock.Acquire(account) ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child that crashed counts as not having acquired the account.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
}

TEST(LoginLock, OneHolderPerAccountInThisProcessAndOthers)
{
    LoginLock first(LockFolder());
    LoginLock second(LockFolder());
    ASSERT_TRUE(first.Acquire("shop-owner"));

    EXPECT_FALSE(second.Acquire("shop-owner"));
    EXPECT_FALSE(AcquiredByAnotherProcess("shop-owner"));
    EXPECT_TRUE(AcquiredByAnotherProcess("another-owner"));

    first.Release();
    EXPECT_TRUE(AcquiredByAnotherProcess("shop-owner"));
    EXPECT_TRUE(second.Acquire("shop-owner"));
}

TEST(LoginLock, TypedAccountsNeverBecomePaths)
{
    // A parent path, a separator, non-ASCII text, and a name longer than the 255 bytes that common
    // Linux file systems allow.
    const wxString accounts[] = {"../x", "a/b", wxString::FromUTF8("名字"), wxString('n', 300)};
    // The locks are kept alive together, so each of the four accounts needs a file of its own.
    std::vector<std::unique_ptr<LoginLock>> locks;
    for (const wxString& account : accounts)
    {
        locks.push_back(std::make_unique<LoginLock>(LockFolder()));
        EXPECT_TRUE(locks.back()->Acquire(account)) << account;
    }

    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(LockFolder()))
    {
        EXPECT_TRUE(entry.is_regular_file()) << entry.path();
        ++files;
    }
    EXPECT_EQ(files, 4);
    // Used as a path, "../x" would land beside the lock folder and "a/b" would need a folder "a"
    // inside it.
    EXPECT_FALSE(std::filesystem::exists(TestFolders::RuntimeHome() + "/x"));
    EXPECT_FALSE(std::filesystem::exists(LockFolder() + "/a"));
}

TEST(LoginLock, AGuardThatCannotBeMadeRefuses)
{
    std::filesystem::create_directories(LockFolder());
    chmod(LockFolder().c_str(), 0755);  // another user could enter it
    LoginLock lock(LockFolder());
    EXPECT_FALSE(lock.Acquire("shop-owner"));
    EXPECT_FALSE(lock.IsHeld());

    // Folders cannot be created below /proc, so this fails even for root.
    LoginLock unreachable("/proc/no-such-folder");
    EXPECT_FALSE(unreachable.Acquire("shop-owner"));
}
