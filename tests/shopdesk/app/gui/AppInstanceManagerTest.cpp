/*
 * Registers sellers, checks start arguments and hands links over through one AppInstanceManager,
 * then looks at the effects outside it: the socket and lock file in the runtime folder, the
 * process's open descriptors and the number of busy notices. RegisterInstance and Drop belong
 * together, as the second removes what the first put in the folder. Several tests expect that
 * folder to be empty, so those that register a seller drop it before they end. The AppServer test
 * needs no manager and asks the server directly.
 */
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <wx/dialog.h>

#include "../../delegates/gui/AnswerRecorder.h"
#include "AppFolders.h"
#include "TestFolders.h"
#include "app/AppInstanceManager.h"
#include "app/AppServer.h"
#include "platform/InstanceChannel.h"

namespace
{
const char* const SellerSevenLink = "korveximseller://?sellerid=7&userid=42";

bool IsOwnerOnlySocket(const wxString& path)
{
    // lstat does not follow a symbolic link, so a link to a socket fails the check. The mask 077
    // covers the bits of group and others: mode 0600 passes, 0660 does not.
    struct stat info;
    return ::lstat(path.utf8_str(), &info) == 0 && S_ISSOCK(info.st_mode) && (info.st_mode & 077) == 0;
}

// A folder that does not exist counts as empty, where the iterator would throw. Tests can so
// expect 0 whether or not the folder was ever made.
size_t EntriesIn(const std::string& folder)
{
    if (!std::filesystem::exists(folder))
        return 0;
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

class AppInstanceManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Counts the notices, so that a test can tell none from one.
        manager.SetBusyNotice([this] { ++busyBoxes; });
    }

    AppInstanceManager manager;
    int busyBoxes = 0;
};
} // namespace

TEST_F(AppInstanceManagerTest, ASellerIsServedOnAnOwnerOnlySocketBesideItsLockUntilDropped)
{
    manager.RegisterInstance("7");
    ASSERT_TRUE(manager.IsRegistered());
    const wxString socket = InstanceChannel::ServiceName("MainAppSeller-7");
    EXPECT_TRUE(IsOwnerOnlySocket(socket)) << socket;
    EXPECT_TRUE(wxFileExists(InstanceChannel::LockPath("MainAppSeller-7")));

    manager.Drop();
    EXPECT_FALSE(manager.IsRegistered());
    EXPECT_EQ(EntriesIn(AppFolders::RuntimeFolder()), 0u) << "socket or lock left behind";
}

// WebKit's processes, which the program starts, inherit every descriptor not closed on exec:
// they would hold the lock and serve the socket after the program ended.
TEST_F(AppInstanceManagerTest, TheLockAndTheSocketAreClosedOnExec)
{
    manager.RegisterInstance("7");
    ASSERT_TRUE(manager.IsRegistered());
    const std::string lock = InstanceChannel::LockPath("MainAppSeller-7").utf8_string();
    const std::string socket = InstanceChannel::ServiceName("MainAppSeller-7").utf8_string();
    int lockDescriptors = 0;
    int socketDescriptors = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
    {
        // The entries of this folder are named by descriptor number, so "5" becomes 5.
        const int fd = std::stoi(entry.path().filename().string());
        // With an error code, a descriptor whose link cannot be read gives an empty target instead
        // of an exception that would end the test.
        std::error_code error;
        const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
        sockaddr_un bound{};
        socklen_t length = sizeof bound;
        const bool isLock = target == lock;
        // The link of a socket descriptor does not show the path it is bound to, so the path is
        // asked of the socket. On a descriptor that is no socket getsockname fails, and the
        // address is not looked at.
        const bool isSocket = ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length) == 0 &&
                              bound.sun_family == AF_UNIX && socket == bound.sun_path;
        if (!isLock && !isSocket)
            continue;
        (isLock ? lockDescriptors : socketDescriptors) += 1;
        EXPECT_NE(::fcntl(fd, F_GETFD) & FD_CLOEXEC, 0) << (isLock ? lock : socket);
    }
    // Exactly one of each: with 0 the loop would have matched nothing and the flag would have gone
    // unchecked.
    EXPECT_EQ(lockDescriptors, 1);
    EXPECT_EQ(socketDescriptors, 1);
    manager.Drop();
}

// The ids cover empty text, path parts, a space, letters and a number of 21 digits. None may leave
// a file, as the id becomes part of the socket and lock names.
TEST_F(AppInstanceManagerTest, AnIdThatIsNotADecimalNumberNamesNothing)
{
    for (const char* id : {"", "7/../x", "../7", "7 8", "123456789012345678901", "seven"})
    {
        manager.RegisterInstance(wxString::FromUTF8(id));
        EXPECT_FALSE(manager.IsRegistered()) << id;
        EXPECT_EQ(EntriesIn(AppFolders::RuntimeFolder()), 0u) << id;
    }
}

TEST_F(AppInstanceManagerTest, NothingIsServedNorLookedUpWhenOthersCanEnterTheRuntimeFolder)
{
    ASSERT_TRUE(AppFolders::EnsurePrivate(AppFolders::RuntimeFolder()));
    // Adds to the present permissions instead of replacing them. Execute permission on a folder is
    // enough to enter it, even without the right to list it.
    std::filesystem::permissions(AppFolders::RuntimeFolder(), std::filesystem::perms::group_exec |
                                                                  std::filesystem::perms::others_exec,
                                 std::filesystem::perm_options::add);
    manager.RegisterInstance("7");
    EXPECT_FALSE(manager.IsRegistered());
    EXPECT_EQ(EntriesIn(AppFolders::RuntimeFolder()), 0u);
    // The check lets the start go on here, while a direct hand-over reports failure.
    EXPECT_EQ(manager.CheckInstance(SellerSevenLink), AppInstanceManager::Start::RunHere);
    EXPECT_FALSE(manager.SendToRunning("MainAppSeller-7", SellerSevenLink));
    EXPECT_EQ(busyBoxes, 1);
}

TEST_F(AppInstanceManagerTest, StartsWithoutALinkOrWithoutARunningSellerGoOnWithoutAsking)
{
    // In order: no argument, an option, a link without a seller, a good link whose seller is not
    // running, and a seller id that is not a number.
    const char* const arguments[] = {"", "--verbose", "korveximseller://?userid=42", SellerSevenLink,
                                     "korveximseller://?sellerid=7/../../x&userid=42"};
    for (const char* argument : arguments)
        EXPECT_EQ(manager.CheckInstance(wxString::FromUTF8(argument)), AppInstanceManager::Start::RunHere) << argument;
    EXPECT_EQ(busyBoxes, 0);
    EXPECT_EQ(EntriesIn(AppFolders::RuntimeFolder()), 0u) << "a check takes nothing";
}

TEST_F(AppInstanceManagerTest, AHandOverNobodyTakesTellsTheMerchantTheClientIsBusy)
{
    // The same link given to CheckInstance in the test above raises no notice; a direct hand-over
    // without a peer raises one.
    EXPECT_FALSE(manager.SendToRunning("MainAppSeller-7", SellerSevenLink));
    EXPECT_EQ(busyBoxes, 1);
}

// A hand-over in its own topic is accepted (the two-process cases show it); the refusals are
// checked here without a peer.
TEST(AppServer, RefusesOtherTopicsAndEveryHandOverWhileAModalDialogRuns)
{
    AppServer server;
    // The topic must match whole and in case: one letter more, or lower-case letters, are refused.
    EXPECT_EQ(server.OnAcceptConnection("SellerInstance_onlyonex"), nullptr);
    EXPECT_EQ(server.OnAcceptConnection("sellerinstance_onlyone"), nullptr);
    EXPECT_FALSE(AppServer::IsBusyWithDialog());

    wxDialog dialog(nullptr, wxID_ANY, "busy");
    bool busyWhileModal = false;
    bool refusedWhileModal = false;
    // Queued before ShowModal, as that call returns only once the dialog ends. Its event loop runs
    // this step, which must also end the dialog or the test would hang.
    dialog.CallAfter([&] {
        busyWhileModal = AppServer::IsBusyWithDialog();
        // The topic is the right one here, which leaves the open dialog as the reason for the
        // refusal.
        refusedWhileModal = server.OnAcceptConnection("SellerInstance_onlyone") == nullptr;
        dialog.EndModal(0);
    });
    dialog.ShowModal();
    EXPECT_TRUE(busyWhileModal);
    EXPECT_TRUE(refusedWhileModal);
    EXPECT_FALSE(AppServer::IsBusyWithDialog());
}
