// Opening a macro project of 1,000 macros of 2 KB each into document windows, on the
// real main window (offscreen). Reports the time per open and the heap memory that
// each open document window takes.

#include "app/mainwindow.h"
#include "app/palette.h"
#include "projects/openproject.h"
#include "projects/projectfile.h"
#include "text/fileio.h"
#include "widgets/appstyle.h"
#include "widgets/prompter.h"

#include "benchmain.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>

#include <cstdlib>

using namespace glyphsmith;
using glyphsmith::bench::heapInUse;

namespace {

constexpr int kMacros = 1000;
constexpr qsizetype kMacroBytes = 2048;

/// A macro of glyph art: palette pieces on lines of about 60 characters, CR LF ends.
QByteArray macroText(int seed)
{
    const QList<QByteArray> &items = paletteItems();
    QByteArray text;
    qsizetype line = 0;
    for (int i = seed; text.size() < kMacroBytes - 2; ++i) {
        const QByteArray &item = items[(i * 7) % items.size()];
        text += item;
        line += item.size();
        if (line >= 60) {
            text += "\r\n";
            line = 0;
        }
    }
    text.truncate(kMacroBytes - 2);
    return text + "\r\n";
}

struct Fixture
{
    QTemporaryDir dir;
    QString project;

    Fixture()
    {
        QStringList entries;
        for (int i = 0; i < kMacros; ++i) {
            const QString path = dir.filePath(QStringLiteral("macro%1.gly").arg(i, 4, 10, QLatin1Char('0')));
            if (!writeWholeFile(path, macroText(i), nullptr))
                std::abort();
            entries.append(path);
        }
        project = dir.filePath(QStringLiteral("big.mrp"));
        QString error;
        if (!writeProjectFile(project, entries, &error))
            std::abort();
    }
};

void BM_OpenProjectIntoWindows(benchmark::State &state)
{
    static Fixture fixture;
    double perDocument = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ScriptedPrompter prompter;
        auto main = std::make_unique<frmMain>(&prompter);
        main->load(false);
        main->show();
        QCoreApplication::processEvents();
        prompter.fileAnswers << fixture.project;
        const double before = heapInUse();
        state.ResumeTiming();

        main->mnuProjecto_Click();

        state.PauseTiming();
        QCoreApplication::processEvents(); // let the windows paint once
        perDocument = (heapInUse() - before) / kMacros;
        if (main->documents().size() != kMacros + 1 || !prompter.messages.isEmpty())
            state.SkipWithError("the project did not open every macro");
        main.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["documents"] = kMacros;
    state.counters["heap_bytes_per_document"] = perDocument;
}
BENCHMARK(BM_OpenProjectIntoWindows)->Unit(benchmark::kMillisecond)->Iterations(3);

// The peer: the same number of windows, each a bare label, added to a bare workspace and
// shown and activated one by one. What the workspace itself costs for so many windows,
// without any editor, file or project work of ours.
void BM_BareWorkspaceSameWindowCount(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_unique<QMainWindow>();
        auto *area = new QMdiArea;
        window->setCentralWidget(area);
        window->resize(800, 600);
        window->show();
        QCoreApplication::processEvents();
        state.ResumeTiming();

        for (int i = 0; i < kMacros; ++i) {
            auto *label = new QLabel(QStringLiteral("x"));
            label->setWindowTitle(QStringLiteral("Macro %1").arg(i + 2));
            QMdiSubWindow *sub = area->addSubWindow(label);
            sub->resize(440, 280);
            sub->show();
            area->setActiveSubWindow(sub);
        }

        state.PauseTiming();
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["documents"] = kMacros;
}
BENCHMARK(BM_BareWorkspaceSameWindowCount)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return glyphsmith::bench::runBenchmarks<QApplication>(argc, argv, false, glyphsmith::setUpApplication);
}
