// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/BenchProgram.h"

#include "tests/TestSupport.h"
#include "ui/MainUnit.h"
#include "ui/Startup.h"

// Prepares the environment first, because QApplication reads QT_QPA_PLATFORM while it is
// constructed, then creates the forms.
BenchProgram::BenchProgram(int &argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    testsupport::IsolateEnvironment();
    testsupport::WriteValidConfiguration();
    App = std::make_unique<QApplication>(argc, argv);
    InitialiseApplication(*App);
    CreateForms();
}

BenchProgram::~BenchProgram()
{
    Main->Edit->SetModified(false);
    // The forms go while App still exists, since members are destroyed after this body.
    DestroyForms();
}
