#pragma once

class AppDelegate;

// Hands the UI bus what only the program knows: its module catalogue and its session
// lifecycle. The program, its tests, its gallery and its benchmarks call it once at start-up,
// before anything asks for the bus.
class ProgramAssembly
{
public:
    static void Install();
    // The session lifecycle the bus built from what `Install` handed it.
    static AppDelegate& Session();
};
