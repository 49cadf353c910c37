#include "testmain.h"

class TestProjectWindows : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void placeholder() { QSKIP("not written yet"); }
};

GLYPHSMITH_TEST(TestProjectWindows)
#include "tst_windows.moc"
