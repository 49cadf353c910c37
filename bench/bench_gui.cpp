// The windows on large input: a 50 MB glyph-art document opened into a document window and
// read back, and read back alone (what Save pays), beside a QPlainTextEdit holding the same text; start-up to
// a shown main window without the splash's wait; typing into a 10 MB document with crash recovery on and off,
// and with the width gutter on and off; caret moves with the caret panel on and off. Memory is the heap the
// text box holds while open.

#include "app/mainwindow.h"
#include "app/palette.h"
#include "documents/documenteditor.h"
#include "documents/documentwindow.h"
#include "documents/recoverykeeper.h"
#include "documents/widthgutter.h"
#include "glyphmap/glyphmapdock.h"
#include "text/codec.h"
#include "text/fileio.h"
#include "widgets/appstyle.h"
#include "widgets/prompter.h"

#include "benchmain.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QWindow>

#include <ctime>
#include <functional>

using namespace glyphsmith;
using glyphsmith::bench::heapInUse;

namespace {

constexpr qsizetype kDocumentSize = 50 * 1000 * 1000;

// Lines of palette items, about 70 characters each, as glyph art is drawn.
QByteArray glyphArt(qsizetype size)
{
    const QList<QByteArray> &items = paletteItems();
    QByteArray text;
    text.reserve(size + 128);
    quint32 seed = 12345;
    qsizetype lineStart = 0;
    while (text.size() < size) {
        seed = seed * 1103515245u + 12345u;
        text.append(items[(seed >> 16) % items.size()]);
        if (text.size() - lineStart > 70) {
            text.append("\r\n");
            lineStart = text.size();
        }
    }
    text.truncate(size);
    return text;
}

struct LargeDocument
{
    QTemporaryDir dir;
    QString path;
    QByteArray bytes;
    LargeDocument()
    {
        bytes = glyphArt(kDocumentSize);
        path = dir.filePath(QStringLiteral("large.gly"));
        writeWholeFile(path, bytes, nullptr);
    }
};

LargeDocument &largeDocument()
{
    static LargeDocument document;
    return document;
}

void closeAllDocuments(frmMain &main)
{
    for (QMdiSubWindow *w : main.workspace()->subWindowList())
        delete w;
}

// Start-up as the program does it, minus the splash: build, load, show, first paint.
void startUpOnce(benchmark::State &state)
{
    ScriptedPrompter prompter;
    auto *main = new frmMain(&prompter);
    main->load(false);
    main->show();
    while (!main->windowHandle() || !main->windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QCoreApplication::processEvents();
    state.PauseTiming();
    delete main;
    QCoreApplication::processEvents();
    state.ResumeTiming();
}

// The first start in a process pays for fonts, styles and plugins, as a real start does;
// it runs before anything else here has loaded them.
void BM_FirstStartUpWithoutSplash(benchmark::State &state)
{
    for (auto _ : state)
        startUpOnce(state);
}
BENCHMARK(BM_FirstStartUpWithoutSplash)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_StartUpWithoutSplash(benchmark::State &state)
{
    for (auto _ : state)
        startUpOnce(state);
}
BENCHMARK(BM_StartUpWithoutSplash)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_OpenLargeDocument(benchmark::State &state)
{
    LargeDocument &document = largeDocument();
    ScriptedPrompter prompter;
    frmMain main(&prompter);
    main.show();
    double heap = 0;
    for (auto _ : state) {
        state.PauseTiming();
        closeAllDocuments(main);
        const size_t before = heapInUse();
        state.ResumeTiming();
        main.OpenFile(document.path);
        const QByteArray text = main.activeDocument()->rtfText()->Text();
        benchmark::DoNotOptimize(text.data());
        state.PauseTiming();
        if (text != document.bytes)
            state.SkipWithError("the text read back differs from the file");
        heap = double(qint64(heapInUse()) - qint64(before) - qint64(text.capacity()));
        state.ResumeTiming();
    }
    state.counters["heap_MB"] = heap / 1e6;
    state.SetBytesProcessed(state.iterations() * kDocumentSize);
}
BENCHMARK(BM_OpenLargeDocument)->Unit(benchmark::kMillisecond)->Iterations(3);

// Reading the whole text of the open document back, as Save, the effects and recovery do.
void BM_ReadLargeDocumentText(benchmark::State &state)
{
    LargeDocument &document = largeDocument();
    ScriptedPrompter prompter;
    frmMain main(&prompter);
    main.show();
    main.OpenFile(document.path);
    const DocumentEditor *editor = main.activeDocument()->rtfText();
    for (auto _ : state) {
        const QByteArray text = editor->Text();
        benchmark::DoNotOptimize(text.data());
        state.PauseTiming();
        if (text != document.bytes)
            state.SkipWithError("the text read back differs from the file");
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * kDocumentSize);
}
BENCHMARK(BM_ReadLargeDocumentText)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same text in the text box Qt offers, for comparison: load from the file and read back.
void BM_PlainTextEditSameDocument(benchmark::State &state)
{
    LargeDocument &document = largeDocument();
    double heap = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const size_t before = heapInUse();
        auto *edit = new QPlainTextEdit;
        edit->show();
        state.ResumeTiming();
        QByteArray bytes;
        readWholeFile(document.path, &bytes, nullptr);
        edit->setPlainText(cp1252::decode(bytes));
        bytes = QByteArray();
        const QByteArray text = cp1252::encode(edit->toPlainText()).bytes;
        benchmark::DoNotOptimize(text.data());
        state.PauseTiming();
        heap = double(qint64(heapInUse()) - qint64(before) - qint64(text.capacity()));
        delete edit;
        state.ResumeTiming();
    }
    state.counters["heap_MB"] = heap / 1e6;
    state.SetBytesProcessed(state.iterations() * kDocumentSize);
}
BENCHMARK(BM_PlainTextEditSameDocument)->Unit(benchmark::kMillisecond)->Iterations(3);

// The effects as the menu runs them on a 10 MB document in a window: read the whole text,
// transform it, put it back as one undo step. Spaces, "O" and strokes make Compress work.
void BM_EffectCommand(benchmark::State &state)
{
    static const QByteArray text = [] {
        QByteArray art = glyphArt(10 * 1000 * 1000);
        for (qsizetype i = 0; i < art.size(); i += 3) {
            if (art[i] != '\r' && art[i] != '\n')
                art[i] = (i % 21 == 0) ? 'O' : ' ';
        }
        return art;
    }();
    ScriptedPrompter prompter;
    frmMain main(&prompter);
    main.show();
    frmDocument *document = main.NewDocument();
    void (frmMain::*command)() = nullptr;
    switch (state.range(0)) {
    case 0:
        command = &frmMain::mnuFilterCompress_Click;
        state.SetLabel("Compress");
        break;
    case 1:
        command = &frmMain::mnuFilterFlip_Click;
        state.SetLabel("Flip");
        break;
    default:
        command = &frmMain::mnuFilterFlame_Click;
        state.SetLabel("Flame");
        break;
    }
    for (auto _ : state) {
        state.PauseTiming();
        document->rtfText()->setText(text);
        state.ResumeTiming();
        (main.*command)();
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_EffectCommand)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3);

// The processor time this thread has used: unlike the clock, it leaves out the time
// other programs on a shared machine take from it.
qint64 threadCpuNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// One keystroke as the window gets it: a key press and its release, then the events it
// caused, the paint included.
void typeKey(DocumentEditor *editor)
{
    // Lines of 60 characters, as glyph art is typed: a line end after every 60 keys.
    static int typed = 0;
    const bool lineEnd = ++typed % 61 == 0;
    const int code = lineEnd ? Qt::Key_Return : Qt::Key_A;
    const QString text = lineEnd ? QStringLiteral("\r") : QStringLiteral("a");
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
    QCoreApplication::sendEvent(editor, &press);
    QCoreApplication::sendEvent(editor, &release);
    QCoreApplication::processEvents();
}

// A 10 MB document in a shown main window, the caret at the start of the text or in its
// middle (state.range(0) == 1): the editor's own cost of a key grows with the caret's
// distance from the start.
DocumentEditor *typingDocument(benchmark::State &state, frmMain &main)
{
    static const QByteArray text = glyphArt(10 * 1000 * 1000);
    main.show();
    DocumentEditor *editor = main.NewDocument()->rtfText();
    editor->setText(text);
    const bool middle = state.range(0) == 1;
    state.SetLabel(middle ? "caret in the middle" : "caret at the start");
    editor->SendScintilla(QsciScintilla::SCI_GOTOPOS,
                          static_cast<unsigned long>(middle ? editor->storedLength() / 2 : 0));
    editor->setFocus();
    // The first keys lay out and paint the window for the first time: not measured.
    for (int i = 0; i < 10; ++i)
        typeKey(editor);
    return editor;
}

// Types in turns of `turnNs` with something on and off, `setOn` called before each turn and
// `afterTurn` after it, in an even number of repetitions, and reports the time per key of both, their ratio,
// the slowest key and the keys that took longer than a frame. The processor time per key and
// its ratio are reported too: they leave out what other programs take from a shared machine.
void typeInTurns(benchmark::State &state, DocumentEditor *editor, const std::function<void(bool)> &setOn,
                 const std::function<void()> &afterTurn, qint64 turnNs = 2'500'000'000)
{
    qint64 keys[2] = {0, 0};
    qint64 nanoseconds[2] = {0, 0};
    qint64 slowest[2] = {0, 0};
    qint64 overFrame[2] = {0, 0};
    qint64 cpu[2] = {0, 0};
    bool onFirst = true;
    for (auto _ : state) {
        // Which goes first changes every repetition, so that neither gains from the order.
        for (const bool on : {onFirst, !onFirst}) {
            setOn(on);
            QElapsedTimer turn;
            turn.start();
            while (turn.nsecsElapsed() < turnNs) {
                QElapsedTimer key;
                const qint64 cpuBefore = threadCpuNanoseconds();
                key.start();
                typeKey(editor);
                const qint64 took = key.nsecsElapsed();
                cpu[on] += threadCpuNanoseconds() - cpuBefore;
                nanoseconds[on] += took;
                slowest[on] = std::max(slowest[on], took);
                overFrame[on] += took > 16'000'000;
                ++keys[on];
            }
            afterTurn();
        }
        onFirst = !onFirst;
    }
    const double onUs = double(nanoseconds[1]) / double(keys[1]) / 1000.0;
    const double offUs = double(nanoseconds[0]) / double(keys[0]) / 1000.0;
    state.counters["on_us_per_key"] = onUs;
    state.counters["off_us_per_key"] = offUs;
    state.counters["on_to_off"] = onUs / offUs;
    state.counters["on_cpu_us_per_key"] = double(cpu[1]) / double(keys[1]) / 1000.0;
    state.counters["off_cpu_us_per_key"] = double(cpu[0]) / double(keys[0]) / 1000.0;
    state.counters["cpu_on_to_off"] = (double(cpu[1]) / double(keys[1])) / (double(cpu[0]) / double(keys[0]));
    state.counters["on_slowest_ms"] = double(slowest[1]) / 1e6;
    state.counters["off_slowest_ms"] = double(slowest[0]) / 1e6;
    state.counters["on_keys_over_16ms"] = double(overFrame[1]);
    state.counters["off_keys_over_16ms"] = double(overFrame[0]);
    state.counters["keys"] = double(keys[0] + keys[1]);
}

// Typing into a 10 MB document with crash recovery on and off in turns within each
// repetition. Each turn types for 2.5 s, so the recovery timer, its copy of the text and the
// write on the worker all happen while the keys are measured. The width gutter is off.
void BM_TypingLatency(benchmark::State &state)
{
    QTemporaryDir recovery;
    ScriptedPrompter prompter;
    frmMain main(&prompter);
    main.recovery()->setRoot(recovery.path());
    DocumentEditor *editor = typingDocument(state, main);
    WidthGutter::remove(editor);
    main.recovery()->flush();
    typeInTurns(
        state, editor, [&](bool on) { main.recovery()->setEnabled(on); }, [&] { main.recovery()->flush(); });
    if (main.recovery()->sessionFolder().isEmpty())
        state.SkipWithError("no recovery copy was written");
    // The window closes without its question.
    editor->markSaved();
}
BENCHMARK(BM_TypingLatency)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(4);

// Typing into a 10 MB document with the width gutter on and off in turns of a second, crash
// recovery off. The gutter's first measure of every line, done while the program is idle,
// is timed on its own before the keys.
// A new gutter on `editor`, once it has measured every line while the program is idle.
WidthGutter *measuredGutter(DocumentEditor *editor)
{
    auto *gutter = new WidthGutter(editor);
    while (!gutter->measured())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return gutter;
}

void BM_TypingWithLineWidths(benchmark::State &state)
{
    ScriptedPrompter prompter;
    frmMain main(&prompter);
    main.recovery()->setEnabled(false);
    DocumentEditor *editor = typingDocument(state, main);
    WidthGutter::remove(editor);
    QElapsedTimer pass;
    pass.start();
    WidthGutter *gutter = measuredGutter(editor);
    state.counters["first_measure_ms"] = double(pass.nsecsElapsed()) / 1e6;
    // The gutter's turns widen the document window by the strip, so that both turns type
    // into the same text area: a narrower one scrolls sideways, and repaints whole, more often.
    QWidget *frame = editor;
    while (!qobject_cast<QMdiSubWindow *>(frame))
        frame = frame->parentWidget();
    const QSize frameSize = frame->size();
    typeInTurns(
        state, editor,
        [&](bool on) {
            // Both turns start from the same work, the gutter's first measure of the whole
            // text, and then an idle window; for the turn without the gutter it goes after.
            WidthGutter::remove(editor);
            gutter = measuredGutter(editor);
            if (!on)
                WidthGutter::remove(editor);
            frame->resize(frameSize.width() + (on ? gutter->strip()->width() : 0), frameSize.height());
            QElapsedTimer idle;
            idle.start();
            while (idle.elapsed() < 300)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        },
        [] {}, 1'000'000'000);
    editor->markSaved();
}
BENCHMARK(BM_TypingWithLineWidths)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(12);

// Caret moves in a 10 MB document (Right and Down in turn, each painted) with the status
// bar's panel of the caret in pixels on and off in turns within each repetition: the time
// per move of both, their ratio, and the slowest move.
void BM_CaretMoveWithCaretPanel(benchmark::State &state)
{
    ScriptedPrompter prompter;
    frmMain main(&prompter);
    main.recovery()->setEnabled(false);
    DocumentEditor *editor = typingDocument(state, main);
    QAction *panel = main.findChild<QAction *>(QStringLiteral("mnuViewCaretPixels"));
    auto *shown = main.findChild<QLabel *>(QStringLiteral("pnlCaret"));
    if (!panel || !shown) {
        state.SkipWithError("no caret panel");
        return;
    }
    constexpr int kMovesPerTurn = 400;
    qint64 nanoseconds[2] = {0, 0};
    qint64 slowest = 0;
    int turn = 0;
    for (auto _ : state) {
        for (int on = 0; on < 2; ++on) {
            const bool panelOn = ((turn + on) % 2) == 1;
            if (panel->isChecked() != panelOn)
                panel->trigger();
            QCoreApplication::processEvents();
            for (int i = 0; i < kMovesPerTurn; ++i) {
                const int key = i % 2 ? Qt::Key_Down : Qt::Key_Right;
                QElapsedTimer timer;
                timer.start();
                QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
                QApplication::sendEvent(editor, &press);
                QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
                QApplication::sendEvent(editor, &release);
                editor->viewport()->repaint();
                main.statusBar()->repaint();
                const qint64 elapsed = timer.nsecsElapsed();
                nanoseconds[panelOn ? 1 : 0] += elapsed;
                if (panelOn)
                    slowest = std::max(slowest, elapsed);
            }
        }
        ++turn;
    }
    const double moves = double(kMovesPerTurn) * double(state.iterations());
    state.counters["on_ms_per_move"] = double(nanoseconds[1]) / moves / 1e6;
    state.counters["off_ms_per_move"] = double(nanoseconds[0]) / moves / 1e6;
    state.counters["on_over_off"] = double(nanoseconds[1]) / double(std::max<qint64>(1, nanoseconds[0]));
    state.counters["slowest_on_ms"] = double(slowest) / 1e6;
    if (!panel->isChecked())
        panel->trigger();
    if (!shown->text().startsWith(QStringLiteral("Ln ")))
        state.SkipWithError("the caret panel showed nothing");
    editor->markSaved();
}
BENCHMARK(BM_CaretMoveWithCaretPanel)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(4);

// The glyph map made and shown, as when the user first opens it.
void BM_GlyphMapOpen(benchmark::State &state)
{
    for (auto _ : state) {
        GlyphMapDock map;
        map.show();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_GlyphMapOpen)->Unit(benchmark::kMillisecond)->Iterations(20);

// One keystroke in the glyph map's search field: the grid narrowed and painted again. The
// field is typed in letter by letter and emptied, so every length of the query is timed.
void BM_GlyphMapSearchKeystroke(benchmark::State &state)
{
    GlyphMapDock map;
    map.show();
    QCoreApplication::processEvents();
    auto *field = map.findChild<QLineEdit *>(QStringLiteral("txtGlyphSearch"));
    const QString query = QStringLiteral("degree");
    qsizetype at = 0;
    for (auto _ : state) {
        if (at == query.size()) {
            field->clear();
            at = 0;
        }
        field->insert(query.mid(at++, 1));
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_GlyphMapSearchKeystroke)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return glyphsmith::bench::runBenchmarks<QApplication>(argc, argv, false, glyphsmith::setUpApplication);
}
