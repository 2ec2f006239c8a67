/*
 * Runs the crash server and returns its result as the exit status.
 */
#include "CrashServerApp.h"

int main()
{
    CrashServerApp app(CrashServerSettings::FromEnvironment());
    return app.Run();
}
