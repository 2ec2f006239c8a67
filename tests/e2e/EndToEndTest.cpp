/*
 * Exercises the EndToEnd fixture by itself: each test builds its own instance, starts the
 * platform, child processes or X tools through it and checks what they report back. The order
 * inside a test matters, since a canned reply must be queued before the request that uses it, and
 * a window must be found before it is clicked or typed into. Effects in other processes arrive
 * late, so they are awaited with a time limit, and the small helpers turn the captured text and
 * pid lists into values that can be compared.
 */
#include <algorithm>
#include <csignal>
#include <filesystem>
#include <sys/stat.h>

#include <cpprest/http_client.h>
#include <gtest/gtest.h>

#include "EndToEnd.h"
#include "TestFolders.h"
#include "WaitUntil.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace
{
// Blocks until the whole reply has arrived. The HTTP status is not looked at, so an error reply
// comes back as its body, while a failed connection throws out of get().
std::string PostTo(const std::string& address, const std::string& path, const std::string& body)
{
    web::http::client::http_client client(address);
    web::http::http_request request(web::http::methods::POST);
    request.set_request_uri(path);
    request.set_body(std::vector<unsigned char>(body.begin(), body.end()));
    // A body given as bytes would otherwise go out as application/octet-stream.
    request.headers().set_content_type("application/x-www-form-urlencoded");
    const std::vector<unsigned char> reply = client.request(request).get().extract_vector().get();
    return std::string(reply.begin(), reply.end());
}

bool HasEntry(const std::vector<std::string>& environment, const std::string& entry)
{
    return std::find(environment.begin(), environment.end(), entry) != environment.end();
}

bool Runs(pid_t pid, const std::string& program)
{
    const std::vector<pid_t> pids = ChildProcess::PidsRunning(program);
    return std::find(pids.begin(), pids.end(), pid) != pids.end();
}

// The keys that xev reported pressed, by name, in order.
std::vector<std::string> PressedKeys(const std::string& xevOutput)
{
    std::vector<std::string> keys;
    std::istringstream lines(xevOutput);
    bool inPress = false;
    for (std::string line; std::getline(lines, line);)
    {
        // A position of 0 makes rfind a starts-with test. The flag is needed because xev prints a
        // keysym line for releases too; it is cleared after one name, so a release adds nothing.
        if (line.rfind("KeyPress event", 0) == 0)
            inPress = true;
        const auto keysym = line.find("(keysym 0x");
        if (!inPress || keysym == std::string::npos)
            continue;
        // For "(keysym 0x61, a), same_screen YES" the search from the keysym finds the comma, the
        // 2 skips it and its space, and the name ends before the next parenthesis: "a".
        const auto name = line.find(", ", keysym) + 2;
        keys.push_back(line.substr(name, line.find(')', name) - name));
        inPress = false;
    }
    return keys;
}

// Works on its own copy, so pid lists can be compared whatever order the processes were listed in.
std::vector<pid_t> Sorted(std::vector<pid_t> pids)
{
    std::sort(pids.begin(), pids.end());
    return pids;
}
}

TEST(EndToEndTest, StartsThePlatformAndScriptsItThroughItsControlFile)
{
    EndToEnd e2e;
    const TestPlatformRemote& platform = e2e.StartPlatform();

    struct stat control{};
    ASSERT_EQ(::stat(e2e.Installed(ControlFile::FileName).c_str(), &control), 0);
    // The mask drops the file type bits that st_mode also carries, leaving the permissions: read
    // and write for the owner alone.
    EXPECT_EQ(control.st_mode & 0777, 0600u);
    EXPECT_TRUE(fs::is_regular_file(e2e.Installed("im.cfg")));
    EXPECT_TRUE(fs::is_regular_file(e2e.Installed("platform.cfg")));
    EXPECT_EQ(platform.GetXmppServer().GetDomain(), "im.korvex.test");

    web::json::value data = web::json::value::object();
    data["pong"] = web::json::value::boolean(true);
    // Queued before the post below, which consumes it. The reply is compared as text, so key order
    // and spacing count as well as values.
    platform.GetIMServer().AnswerOnce("im/ping", CannedReply::Envelope(200, data));
    EXPECT_EQ(PostTo(platform.GetIMServer().GetAddress(), "/im/ping?from=e2e", "a=1&"),
              R"({"data":{"pong":true},"errorinfo":"","responsecode":"x200"})");
    const auto request = platform.GetIMServer().WaitForRequest("im/ping", 10s);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->query, "from=e2e");
    EXPECT_EQ(request->body, "a=1&");
    EXPECT_FALSE(platform.GetXmppServer().IsOnline("demo@im.korvex.test"));

    // The platform takes SIGTERM as its signal to stop and ends cleanly.
    const ChildProcess::Exit exit = e2e.StopPlatform();
    EXPECT_TRUE(exit.Succeeded()) << exit.Describe();
    // The reference outlives the stopped platform, but a query through it has to throw rather than
    // look like an empty request list.
    EXPECT_ANY_THROW(platform.GetIMServer().GetRequests());
}

TEST(EndToEndTest, InstallsTheProgramsAndGivesChildrenTheCasesFolders)
{
    EndToEnd e2e;
    const fs::path bin = TestFolders::ProgramFolder();
    ASSERT_TRUE(fs::exists(bin / EndToEnd::CrashReporterName));
    const fs::path reporter = e2e.Installed(EndToEnd::CrashReporterName);
    // equivalent() follows symlinks, so this check comes first: together they show that the
    // installed name is a hard link to the built file.
    EXPECT_FALSE(fs::is_symlink(reporter));
    EXPECT_TRUE(fs::equivalent(reporter, bin / EndToEnd::CrashReporterName));
    // The program may be absent from the build folder; the installation must then lack it too.
    EXPECT_EQ(fs::exists(e2e.Installed(EndToEnd::ProgramName)), fs::exists(bin / EndToEnd::ProgramName));
    // Settings are copies: a case that changes its own cannot change the build's.
    ASSERT_TRUE(fs::is_regular_file(e2e.Installed("keys.cfg")));
    EXPECT_FALSE(fs::equivalent(e2e.Installed("keys.cfg"), bin / "keys.cfg"));
    if (fs::is_directory(bin / "images"))
    {
        EXPECT_TRUE(fs::equivalent(e2e.Installed("images"), bin / "images"));
    }
    EXPECT_EQ(fs::status(e2e.RuntimeFolder()).permissions() & fs::perms::all, fs::perms::owner_all);

    e2e.SetEnvironment("LANG", "C.UTF-8");
    const std::string printed = e2e.RunTool("env", {});
    std::vector<std::string> environment;
    std::istringstream lines(printed);
    for (std::string line; std::getline(lines, line);)
        environment.push_back(line);
    // Compares the complete list in order, so a variable leaking in from the test process fails
    // here, even one that the checks below do not name.
    EXPECT_EQ(environment, e2e.Environment());
    for (const std::string& entry : {"HOME=" + e2e.HomeFolder(), "XDG_DATA_HOME=" + e2e.DataFolder(),
                                     "XDG_RUNTIME_DIR=" + e2e.RuntimeFolder(), "TMPDIR=" + e2e.TempFolder(),
                                     std::string("GDK_BACKEND=x11"), std::string("LANG=C.UTF-8")})
        EXPECT_TRUE(HasEntry(environment, entry)) << entry;
    EXPECT_EQ(printed.find("\nHOME=" + TestFolders::Root() + "\n"), std::string::npos);
    EXPECT_EQ(printed.find("WAYLAND_DISPLAY="), std::string::npos);
    EXPECT_EQ(e2e.RunTool("pwd", {}), e2e.InstallFolder() + "\n");
}

TEST(EndToEndTest, StoppingAChildReportsHowItEnded)
{
    EndToEnd e2e;
    ChildProcess& exits = e2e.Start("sh", {"-c", "exit 3"});
    const auto exited = exits.WaitForExit(EndToEnd::DefaultTimeout);
    ASSERT_TRUE(exited);
    EXPECT_TRUE(exited->exited);
    EXPECT_EQ(exited->code, 3);
    // Stopping a child that has already ended still returns its own exit code.
    EXPECT_EQ(exits.Stop().code, 3);

    ChildProcess& sleeper = e2e.Start("sleep", {"60"});
    EXPECT_FALSE(sleeper.WaitForExit(1ms));
    EXPECT_TRUE(sleeper.IsRunning());
    EXPECT_TRUE(sleeper.Stop().KilledBy(SIGTERM));
    EXPECT_FALSE(sleeper.IsRunning());

    // A program that ignores SIGTERM is killed once the grace period is over.
    ChildProcess& stubborn = e2e.Start("sh", {"-c", "trap '' TERM; exec sleep 60"});
    // Once the shell has become sleep, the signal is ignored for good.
    ASSERT_TRUE(WaitUntil([&] { return Runs(stubborn.GetPid(), "/bin/sleep"); }, EndToEnd::DefaultTimeout));
    // An ignored signal stays ignored across exec, and exec keeps the pid, so SIGTERM has no
    // effect on the sleep and the 100 ms run out.
    const ChildProcess::Exit killed = stubborn.Stop(100ms);
    EXPECT_TRUE(killed.KilledBy(SIGKILL)) << killed.Describe();

    // Three distinct failures: a program that cannot be started, a tool that ends with a nonzero
    // code, and asking for the platform before StartPlatform.
    EXPECT_THROW(e2e.Start(e2e.Installed("no-such-program"), {}), std::runtime_error);
    EXPECT_THROW(e2e.RunTool("sh", {"-c", "exit 4"}), std::runtime_error);
    EXPECT_THROW(e2e.Platform(), std::logic_error);
}

TEST(EndToEndTest, ListsTheProcessesOfAnInstalledProgram)
{
    EndToEnd e2e;
    // A copy under its own path keeps any other sleep running on the machine out of the count.
    fs::copy_file(fs::canonical("/bin/sleep"), e2e.Installed("sleeper"));
    ChildProcess& first = e2e.Start(e2e.Installed("sleeper"), {"60"});
    ChildProcess& second = e2e.Start(e2e.Installed("sleeper"), {"60"});
    EXPECT_EQ(Sorted(e2e.RunningInstalled("sleeper")), Sorted({first.GetPid(), second.GetPid()}));

    first.Stop();
    EXPECT_EQ(e2e.RunningInstalled("sleeper"), std::vector<pid_t>{second.GetPid()});
    // Stopped by pid alone, as a process the test did not start would be; it no longer
    // counts even before its parent reaps it.
    EXPECT_TRUE(ChildProcess::StopPid(second.GetPid()));
    EXPECT_TRUE(e2e.RunningInstalled("sleeper").empty());
    // Stop still reports the signal sent through StopPid, although the process was no longer
    // listed as running.
    EXPECT_TRUE(second.Stop().KilledBy(SIGTERM));
}

TEST(EndToEndTest, FindsWindowsDrivesThemAndProbesPixels)
{
    EndToEnd e2e;
    e2e.RunTool("xsetroot", {"-solid", "#204060"});
    // Near the lower left corner, away from the message window opened later, so the same pixel
    // serves below as the plain background.
    EXPECT_EQ(e2e.ScreenPixel(3, 797), (EndToEnd::Colour{0x20, 0x40, 0x60}));
    EXPECT_THROW(e2e.ScreenPixel(1280, 0), std::out_of_range);

    ChildProcess& message = e2e.Start("xmessage", {"-title", "E2E probe", "-geometry", "+200+150", "-buttons",
                                                   "first:11,second:12", "-default", "second", "Probe"});
    const EndToEnd::WindowId window = e2e.FindWindow("^E2E probe$");
    ASSERT_NE(window, 0u);
    const EndToEnd::Geometry geometry = e2e.WindowGeometry(window);
    // Inside the window's border.
    EXPECT_NEAR(geometry.x, 200, 2);
    EXPECT_NEAR(geometry.y, 150, 2);
    EXPECT_GT(geometry.width, 0);
    // Window coordinates start at the window's own corner; a colour other than the background
    // shows that the window has been painted there.
    EXPECT_NE(e2e.WindowPixel(window, geometry.width / 2, 2), e2e.ScreenPixel(3, 797));
    EXPECT_EQ(e2e.FindWindow("^No such window$", 100ms), 0u);

    // Keys go to the window under the pointer: there is no window manager to give focus.
    e2e.MoveTo(window, 2, 2);
    // Return presses the default button, "second", whose 12 becomes the exit code. The other
    // button would give 11.
    e2e.Key("Return");
    const auto chosen = message.WaitForExit(EndToEnd::DefaultTimeout);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->code, 12);
}

TEST(EndToEndTest, TypesPastesAndClicksIntoTheWindowUnderThePointer)
{
    EndToEnd e2e;
    // Started directly instead of through e2e.Start so that its output can be captured and read
    // while it runs; the case's environment must therefore be passed by hand.
    ChildProcess::Options options;
    options.environment = e2e.Environment();
    options.output = ChildProcess::Output::Capture;
    ChildProcess events("xev", {"-name", "E2E events", "-geometry", "300x200+40+40", "-event", "keyboard", "-event", "button"},
                        options);
    const EndToEnd::WindowId window = e2e.FindWindow("^E2E events$");
    ASSERT_NE(window, 0u);
    e2e.Click(window, 30, 40);
    EXPECT_TRUE(WaitUntil([&] { return events.GetOutput().find("ButtonPress") != std::string::npos; }));
    // The click is relative to the window: xev reports (30,40) although the window was placed at
    // +40+40.
    EXPECT_NE(events.GetOutput().find("(30,40)"), std::string::npos);

    // Text that looks like an option is still text.
    e2e.Type("-x Ab");
    // Five characters make six presses, because the capital A needs Shift_L first.
    const std::vector<std::string> typed{"minus", "x", "space", "Shift_L", "A", "b"};
    EXPECT_TRUE(WaitUntil([&] { return PressedKeys(events.GetOutput()) == typed; })) << events.GetOutput();

    const std::string text = "价格 ¥12 — 好";
    e2e.Type(text);
    EXPECT_EQ(e2e.RunTool("xclip", {"-selection", "clipboard", "-o"}), text);
    // The captured output keeps growing, so the expected list is the six earlier presses plus
    // Control_L and v: this text arrives by one paste, not key by key.
    std::vector<std::string> pasted = typed;
    pasted.insert(pasted.end(), {"Control_L", "v"});
    EXPECT_TRUE(WaitUntil([&] { return PressedKeys(events.GetOutput()) == pasted; })) << events.GetOutput();
}
