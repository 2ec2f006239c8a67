/*
 * Starts the running program again through the shell, once per run, and splits what it prints into
 * named figures and plain output. Collect reads each child's output to its end and waits for it
 * before the next starts; the child writes its figures with Print, and MedianOf reduces the
 * gathered values.
 */
#include "FreshProcessRuns.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <iostream>
#include <sstream>

#include <unistd.h>

namespace
{
std::string ThisProgram()
{
    std::array<char, 4096> path{};
    // readlink writes no terminating zero, so the returned length bounds the string.
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size() - 1);
    return length > 0 ? std::string(path.data(), static_cast<size_t>(length)) : std::string();
}

// Within single quotes the shell takes every character literally except the quote itself, which
// closes, is escaped and reopens: it's becomes 'it'\''s'.
std::string ShellQuoted(const std::string& text)
{
    std::string quoted = "'";
    for (const char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

const std::string FigurePrefix = "figure ";
}

FreshProcessRuns::Figures FreshProcessRuns::Collect(const std::vector<std::string>& arguments, int runs)
{
    std::string command = ShellQuoted(ThisProgram());
    for (const std::string& argument : arguments)
        command += " " + ShellQuoted(argument);
    Figures figures;
    for (int run = 0; run < runs; ++run)
    {
        FILE* output = popen(command.c_str(), "r");
        if (!output)
            continue;
        std::array<char, 4096> line{};
        while (fgets(line.data(), static_cast<int>(line.size()), output))
        {
            const std::string text(line.data());
            if (text.compare(0, FigurePrefix.size(), FigurePrefix) != 0)
            {
                std::cout << text;
                continue;
            }
            std::istringstream fields(text.substr(FigurePrefix.size()));
            std::string name;
            double value = 0;
            if (fields >> name >> value)
                figures[name].push_back(value);
        }
        pclose(output);
    }
    return figures;
}

void FreshProcessRuns::Print(const std::string& name, double value)
{
    std::cout << FigurePrefix << name << " " << value << std::endl;
}

double FreshProcessRuns::MedianOf(const Figures& figures, const std::string& name)
{
    const auto found = figures.find(name);
    if (found == figures.end() || found->second.empty())
        return 0;
    std::vector<double> values = found->second;
    std::sort(values.begin(), values.end());
    // With an even count this is the upper of the two middle values: 1, 2, 3, 4 gives 3.
    return values[values.size() / 2];
}
