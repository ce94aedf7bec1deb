#pragma once
// One line of the table tools/bench.sh gathers from every benchmark program:
// a figure, its reference measured in the same run, the same two at a fifth
// of the size, and the bounds. A value of NaN (kNone) prints as "-", and so
// does an empty bound.

#include <cmath>
#include <cstdio>
#include <limits>

namespace benchrow {

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

inline void printValue(double value)
{
    if (std::isnan(value))
        std::printf("\t-");
    else
        std::printf("\t%.6g", value);
}

inline void print(const char* figure, const char* unit, double value, double reference,
    double fifth, double fifthReference, const char* bound = "-", const char* growthBound = "-")
{
    std::printf("ROW\t%s\t%s", figure, unit);
    printValue(value);
    printValue(reference);
    printValue(fifth);
    printValue(fifthReference);
    std::printf("\t%s\t%s\n", bound, growthBound);
    std::fflush(stdout);
}

} // namespace benchrow
