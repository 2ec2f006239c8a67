/*
 * Runs PatchRunner on the arguments after the program name and exits with its code.
 */
#include "PatchRunner.h"

int main(int argc, char** argv)
{
    return PatchRunner::Run(PatchRunner::FromEnvironment(), std::vector<std::string>(argv + 1, argv + argc));
}
