#include "testmain.h"

class TestCompressionWindows : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void placeholder() { QSKIP("not written yet"); }
};

GLYPHSMITH_TEST(TestCompressionWindows)
#include "tst_windows.moc"
