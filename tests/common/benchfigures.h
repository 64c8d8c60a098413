#pragma once

// What the benchmarks report of their timings.

#include <QList>

#include <algorithm>

namespace lcjxc::test {

struct Figures
{
    double median = 0;
    double p95 = 0;
};

// Median and 95th percentile of the times `ms`.
inline Figures figuresOf(QList<double> ms)
{
    std::sort(ms.begin(), ms.end());
    Figures f;
    if (ms.isEmpty())
        return f;
    f.median = ms.size() % 2 ? ms[ms.size() / 2] : (ms[ms.size() / 2 - 1] + ms[ms.size() / 2]) / 2;
    f.p95 = ms[std::min<qsizetype>(ms.size() - 1, qsizetype(ms.size() * 0.95))];
    return f;
}

} // namespace lcjxc::test
