#pragma once

// A started main window for the tests that drive it: loaded without the splash's
// wait, shown and active, answering its questions from `prompter`; and what they read of it.

#include "app/mainwindow.h"
#include "documents/documentwindow.h"
#include "widgets/prompter.h"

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

/// The captions of the open document windows, in the order they were opened.
inline QStringList captions(frmMain &main)
{
    QStringList out;
    for (frmDocument *document : main.documents())
        out.append(document->windowTitle());
    return out;
}

} // namespace glyphsmith::testing
