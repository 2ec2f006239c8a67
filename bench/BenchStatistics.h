#pragma once

#include <vector>

// Figures the benchmarks print from their samples.
class BenchStatistics
{
public:
    // The upper median; 0 for no samples.
    static double Median(std::vector<double> values);
    // CPU time this process has used so far, all threads together.
    static double ProcessCpuMicroseconds();
};
