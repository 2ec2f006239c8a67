#pragma once

#include <map>
#include <string>
#include <vector>

// Runs this benchmark again in processes of their own, so that every figure is taken as a
// user meets it: in a program that has just started. A run prints each of its figures as a
// line "figure <name> <value>"; the other lines it prints pass through.
class FreshProcessRuns
{
public:
    using Figures = std::map<std::string, std::vector<double>>;

    // Runs the program with `arguments` `runs` times, one after the other, and gathers the
    // figures of all runs by name. A run that fails adds nothing.
    static Figures Collect(const std::vector<std::string>& arguments, int runs);
    // Prints one figure of a run in the form Collect reads.
    static void Print(const std::string& name, double value);
    static double MedianOf(const Figures& figures, const std::string& name);
};
