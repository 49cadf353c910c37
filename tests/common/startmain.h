#pragma once

// A started main window for the tests that drive it: loaded without the splash's
// wait, shown and active, answering its questions from `prompter`.

#include "app/mainwindow.h"
#include "app/prompter.h"

#include <QtTest>

#include <memory>

namespace glyphsmith::testing {

inline std::unique_ptr<frmMain> startMain(ScriptedPrompter &prompter)
{
    auto main = std::make_unique<frmMain>(&prompter);
    main->load(false);
    main->show();
    main->activateWindow();
    if (!QTest::qWaitForWindowActive(main.get()))
        qWarning("main window did not become active");
    return main;
}

} // namespace glyphsmith::testing
