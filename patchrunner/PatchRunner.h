#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

// Hands a downloaded update package to the system's package installer once the GUI program
// that started us has had time to end. Never waits for the installer.
class PatchRunner
{
public:
    using Sleep = std::function<void(std::chrono::milliseconds)>;
    // Starts the command without waiting for it; answers whether it could be started.
    using Launch = std::function<bool(const std::vector<std::string>&)>;

    struct Settings
    {
        std::chrono::milliseconds delay;
        // The installer command; "--" and then each argument of ours are appended to it, one
        // argument each.
        std::vector<std::string> installer;
        Sleep sleep;
        Launch launch;
        // One diagnostic line, without its line end.
        std::function<void(const std::string&)> output;
    };

    // Exit codes: the installer was started or could not be (nothing else is reported), or a
    // package path was refused before anything ran.
    static constexpr int Done = 0;
    static constexpr int Refused = 2;

    // 10000 ms, the command the build was configured with, a real sleep, a detached start in
    // "/" and lines on stderr.
    static Settings Defaults();
    // The defaults, with the test seams SHOPDESK_PATCH_DELAY_MS and SHOPDESK_PATCH_INSTALLER.
    static Settings FromEnvironment();

    // Refuses at once any package path that is not absolute: the installer runs as root, and an
    // argument starting with "-" would be one of its options. Otherwise waits, then starts the
    // installer in its own session in "/".
    static int Run(const Settings& settings, const std::vector<std::string>& arguments);

    // A double fork: the installer is reaped by the system and outlives us in a session of its
    // own. Answers whether its program could be started.
    static bool StartDetached(const std::vector<std::string>& command);

private:
    static std::vector<std::string> SplitWords(const std::string& command);
};
