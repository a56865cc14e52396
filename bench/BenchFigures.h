// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The figures the benchmarks share: seconds since a start, the time a piece of work takes
// in the event loop, and the median of several runs.
#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <vector>

inline double Seconds(const QElapsedTimer &t) { return double(t.nsecsElapsed()) / 1e9; }

// Seconds the work takes, with what the event loop still has to tell of it, and then
// settle (a repaint, say).
template <typename Work, typename Settle>
double Timed(Work &&work, Settle &&settle)
{
    QElapsedTimer t;
    t.start();
    work();
    QCoreApplication::processEvents();
    settle();
    return Seconds(t);
}

template <typename Work>
double Timed(Work &&work)
{
    return Timed(work, [] {});
}

inline double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
