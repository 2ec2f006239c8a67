#pragma once

#include <chrono>
#include <string>
#include <vector>

// Hands a downloaded update package to the system's package installer once the GUI program
// that started us has had time to end. Never waits for the installer and reports nothing.
class PatchRunner
{
public:
    struct Settings
    {
        std::chrono::milliseconds delay;
        // The installer command; each argument of ours is appended to it as one argument.
        std::vector<std::string> installer;
    };

    // 10000 ms and the command the build was configured with.
    static Settings Defaults();
    // The defaults, with the test seams SHOPDESK_PATCH_DELAY_MS and SHOPDESK_PATCH_INSTALLER.
    static Settings FromEnvironment();

    // Waits, then starts the installer in its own session in "/"; always answers 0.
    static int Run(const Settings& settings, const std::vector<std::string>& arguments);

private:
    static std::vector<std::string> SplitWords(const std::string& command);
    static void StartDetached(const std::vector<std::string>& command);
};
