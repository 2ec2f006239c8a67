#pragma once

#include <string>

#include <wx/app.h>

#include "TestPlatform.h"

class ChatDialog;

// The app of a benchmark on the chat window: the real engine signed in to an in-process test
// platform as its demo merchant in a private home, the buyer known, the chat window made and
// shown; a benchmark adds to the platform's data and measures.
class ChatWindowBench : public wxApp
{
public:
    static constexpr const char* Seller = "demo@im.korvex.test";
    static constexpr const char* Buyer = "buyer@im.korvex.test";

    explicit ChatWindowBench(std::string home);

    bool OnInit() override;
    int OnRun() override;

protected:
    // The platform's data: the demo merchant's, unless a benchmark adds to it.
    virtual TestDataSet Data() const;
    // Runs after the sign-in, before the buyer is known (to store the buyer's past, say).
    virtual void AfterSignIn();
    // Measures on the shown window; answers how many runs failed.
    virtual int Measure(ChatDialog& chat) = 0;

private:
    int SignInAndMeasure(TestPlatform& platform);
    bool SignIn(TestPlatform& platform);
    static ChatDialog* Window();

    std::string home_;
};
