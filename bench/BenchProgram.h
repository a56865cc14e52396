// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program as the window benchmarks run it: offscreen unless QT_QPA_PLATFORM names a
// platform, in an isolated environment with a valid configuration, its windows created as
// at start-up. They go again, without a question about unsaved changes, at the end.
#include <QApplication>

#include <memory>

class BenchProgram
{
public:
    BenchProgram(int &argc, char **argv);
    ~BenchProgram();
    BenchProgram(const BenchProgram &) = delete;
    BenchProgram &operator=(const BenchProgram &) = delete;

private:
    std::unique_ptr<QApplication> App; // made once the environment is set
};
