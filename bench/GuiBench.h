#pragma once

#include <chrono>
#include <functional>
#include <string>

#include <wx/app.h>
#include <wx/utils.h>

class TestPlatform;

// What the GUI program's benchmarks share: a private home for the merchant's files, the UI loop
// run until a condition holds, and the test platform's first merchant signed in the way the
// program does it.
class GuiBench
{
public:
    // Runs the app `makeApp` builds, with HOME and the XDG folders in a fresh folder named after
    // `name` and this process; the folder goes when the app ends.
    static int RunInPrivateHome(const std::string& name, int argc, char** argv,
                                const std::function<wxApp*(const std::string& home)>& makeApp);

    // Runs the UI loop until `done` holds; false when `limit` passes first.
    template <typename Condition>
    static bool LoopFor(Condition done, std::chrono::seconds limit = std::chrono::seconds(120))
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done())
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            wxTheApp->Yield(true);
            wxMilliSleep(1);
        }
        return true;
    }

    // The engine's login, its HTTP step and the program's login step on the UI bus.
    static bool SignIn(TestPlatform& platform);
};
