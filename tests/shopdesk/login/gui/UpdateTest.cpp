/*
 * Plays the version check of a login through to its end: prompt, download, digest check, installer
 * and program exit, or a login that carries on. SetUp puts a shell script in the installer's place
 * and a canned package on the IM server, and AnswerVersion decides what the version request gets.
 * The installer runs as a process of its own, so its effect is read from a file the script writes.
 * Replies must be in place before ClickLogin starts the check, and counters are compared after
 * waiting for an outcome, as an earlier look could pass too soon.
 */
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "LoginWindowFixture.h"
#include "VersionReplies.h"
#include "app/ProgramAssembly.h"
#include "app/updater/UpdateLauncher.h"
#include "bus/AppExitEvent.h"
#include "dialogs/UserTipTitleDialog.h"

using namespace std::chrono_literals;

namespace
{
const char* const PackagePath = "packages/shopdesk_2.3.0.deb";
const std::string PackageBytes = "!<arch>\ndebian-binary   the new version's package";

struct UpdateCase
{
    const char* name;
    // In the table "1" goes with optional updates and "2" with forced ones: cancelling the first
    // lets the login go on, cancelling the second ends the program.
    const char* state;
    // "good", "upper", "wrong" or "" for the digest the reply names.
    const char* digest;
    int promptAnswer;
    int downloads;
    bool installed;
    bool exits;
    bool failureTip;
    bool loginGoesOn;
};

class Update : public LoginWindowFixture
{
protected:
    void SetUp() override
    {
        LoginWindowFixture::SetUp();
        installerRecord = TestFolders::Temp() + "/installed.txt";
        const std::string installer = TestFolders::Temp() + "/installer.sh";
        // The launcher runs it as: installer -- package.
        TestFolders::WriteFile(installer, "#!/bin/sh\nprintf '%s' \"$2\" > '" + installerRecord + "'\n");
        chmod(installer.c_str(), 0700);
        setenv("SHOPDESK_PATCH_INSTALLER", installer.c_str(), 1);
        setenv("SHOPDESK_PATCH_DELAY_MS", "0", 1);
        ProgramAssembly::Session().Bind(APP_EXIT_EVENT, [this](wxCommandEvent&) { ++exits; });
        platform.GetIMServer().Answer(PackagePath, CannedReply::Raw(200, PackageBytes, "application/octet-stream"));
        // A login that goes on reaches the phone check; these cases end there.
        WhileModal<PhoneVerifyDialog>([](PhoneVerifyDialog& phone) { phone.EndModal(wxID_CANCEL); });
    }

    void AnswerVersion(const std::string& state, const std::string& digest, const std::string& url)
    {
        web::json::value reply = web::json::value::object();
        reply["state"] = web::json::value::string(state);
        reply["description"] = web::json::value::string("");
        reply["url"] = web::json::value::string("");
        // The address goes into newUrl while url stays empty, so a download shows that newUrl was
        // read.
        reply["newUrl"] = web::json::value::string(url);
        reply["newDescription"] = web::json::value::string("快捷短语支持分组\n断线自动重连");
        reply["fileHash"] = web::json::value::string(digest);
        platform.GetIMServer().Answer("im/versioninfo/checkversionupdate", CannedReply::Envelope(200, reply));
    }

    std::string Digest(const std::string& kind) const
    {
        // Sha1Hex gives upper-case digits, so "upper" returns them as they are and "good" folds
        // them to lower case; the table expects both to be accepted.
        std::string digest = VersionReplies::Sha1Hex(PackageBytes);
        if (kind == "upper")
            return digest;
        if (kind == "good")
        {
            for (char& c : digest)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            return digest;
        }
        // Forty characters is the length of a SHA-1 in hex, so this digest fails by its value and
        // not by its shape.
        if (kind == "wrong")
            return std::string(40, 'a');
        return "";
    }

    size_t Downloads()
    {
        size_t count = 0;
        for (const RecordedRequest& request : platform.GetIMServer().GetRequests())
            count += request.path == PackagePath ? 1 : 0;
        return count;
    }

    // A phone_login request means that the login got past the version check, which makes it the
    // sign to wait for.
    bool PlatformLoginSent()
    {
        for (const RecordedRequest& request : platform.GetKorvexServer().GetRequests())
            if (request.path == "phone_login")
                return true;
        return false;
    }

    std::string Installed() const
    {
        // Before the installer has run there is no file: nothing is read and the answer is empty,
        // which the tests take as not installed.
        std::ifstream file(installerRecord);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    std::string installerRecord;
    int exits = 0;
};
}

class UpdateOutcome : public Update, public ::testing::WithParamInterface<UpdateCase>
{
};

// A mismatching digest is downloaded twice before the failure tip, while a missing one fails after
// a single download. A forced prompt answered with wxID_CANCEL ends the program, but closed with
// wxID_CLOSE it leaves the program running and the window idle.
const UpdateCase UpdateCases[] = {
    {"ForcedDigestInLowerCase", "2", "good", wxID_OK, 1, true, true, false, false},
    {"OptionalDigestInUpperCase", "1", "upper", wxID_OK, 1, true, true, false, false},
    {"DigestMismatchTwice", "2", "wrong", wxID_OK, 2, false, false, true, false},
    {"NoDigest", "2", "", wxID_OK, 1, false, false, true, false},
    {"ForcedPromptRefused", "2", "good", wxID_CANCEL, 0, false, true, false, false},
    {"OptionalPromptDeclined", "1", "good", wxID_CANCEL, 0, false, false, false, true},
    {"PromptClosedByItsCaption", "2", "good", wxID_CLOSE, 0, false, false, false, false},
};

TEST_P(UpdateOutcome, VersionReplyLeadsToItsOutcome)
{
    const UpdateCase& check = GetParam();
    AnswerVersion(check.state, Digest(check.digest), platform.GetIMServer().GetAddress() + "/" + PackagePath);
    int prompts = 0;
    int tips = 0;
    WhileModal<UserTipTitleDialog>([&prompts, &check](UserTipTitleDialog& prompt) {
        ++prompts;
        prompt.EndModal(check.promptAnswer);
    });
    WhileModal<UserTipDialog>([&tips](UserTipDialog& tip) {
        ++tips;
        tip.EndModal(wxID_OK);
    });
    LoginDialog* login = Open();
    Fill("demo", "demo1234");
    ClickLogin();
    ASSERT_TRUE(PumpUntil([&] { return prompts > 0; }, 20s));
    if (check.installed)
    {
        // The launcher's copy handed the downloaded package to the installer.
        ASSERT_TRUE(PumpUntil([&] { return !Installed().empty(); }, 30s));
        EXPECT_TRUE(wxString(Installed()).EndsWith(".deb")) << Installed();
    }
    if (check.exits)
    {
        EXPECT_TRUE(PumpUntil([&] { return exits > 0; }));
    }
    if (check.failureTip)
    {
        // Waiting for Idle as well as for the tip lets the window settle before its fields are
        // read; the typed name and password must survive the failure.
        ASSERT_TRUE(PumpUntil([&] { return tips > 0 && Idle(); }, 30s));
        EXPECT_TRUE(Message().empty());
        EXPECT_EQ(login->m_account->GetValue(), "demo");
        EXPECT_EQ(login->m_password->GetValue(), "demo1234");
    }
    if (check.loginGoesOn)
    {
        EXPECT_TRUE(PumpUntil([this] { return PlatformLoginSent(); }));
    }
    // Just the PromptClosedByItsCaption row comes here: with no exit, tip or login to wait for,
    // idleness marks the end.
    if (!check.exits && !check.failureTip && !check.loginGoesOn)
    {
        EXPECT_TRUE(PumpUntil([&] { return Idle(); }));
    }
    EXPECT_EQ(Downloads(), static_cast<size_t>(check.downloads));
    if (!check.installed)
    {
        EXPECT_TRUE(Installed().empty());
    }
    if (!check.exits)
    {
        EXPECT_EQ(exits, 0);
    }
    // After a start of the launcher the progress stays until the program has ended.
    if (!check.installed)
    {
        EXPECT_EQ(login->GetProgressDialog(), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Replies, UpdateOutcome, ::testing::ValuesIn(UpdateCases),
                         [](const ::testing::TestParamInfo<UpdateCase>& info) { return std::string(info.param.name); });

TEST_F(Update, APackageFromAnywhereElseIsNeverFetched)
{
    // The digest is right and the update is forced, so the foreign host is what makes the
    // difference; names under .invalid do not resolve.
    AnswerVersion("2", Digest("good"), "http://downloads.example.invalid/" + std::string(PackagePath));
    int prompts = 0;
    WhileModal<UserTipTitleDialog>([&prompts](UserTipTitleDialog& prompt) {
        ++prompts;
        prompt.EndModal(wxID_OK);
    });
    Open();
    Fill("demo", "demo1234");
    ClickLogin();
    // The login request is awaited first: by then the version reply has been dealt with, so zero
    // prompts is a final count.
    EXPECT_TRUE(PumpUntil([this] { return PlatformLoginSent(); }));
    EXPECT_EQ(prompts, 0);
}

// The launcher is copied before it runs (the update replaces the installed one): into a folder
// of the user's own, where no other local user can swap it.
TEST(UpdateLauncherCopy, RunsFromAPrivateFolder)
{
    const std::string record = TestFolders::Temp() + "/launcher-folder.txt";
    const std::string source = TestFolders::Temp() + "/launcher.sh";
    // The script writes the modes of its folder and of itself under a temporary name and then
    // renames the file, so the wait below cannot meet a half-written one.
    TestFolders::WriteFile(source, "#!/bin/sh\nstat -c '%a %a' \"$(dirname \"$0\")\" \"$0\" > \"$1.tmp\" && mv \"$1.tmp\" \"$1\"\n");
    chmod(source.c_str(), 0755);
    UpdateLauncher::SetSourcePath(wxString::FromUTF8(source));
    ASSERT_TRUE(UpdateLauncher::Launch(wxString::FromUTF8(record)));
    UpdateLauncher::SetSourcePath(wxString());
    ASSERT_TRUE(PumpUntil([&] { return std::ifstream(record).good(); }, 20s));
    std::ifstream modes(record);
    std::string folder;
    std::string copy;
    modes >> folder >> copy;
    // The source has mode 755, so 700 on the copy shows that the mode is not simply carried over.
    EXPECT_EQ("700", folder);
    EXPECT_EQ("700", copy);
}
