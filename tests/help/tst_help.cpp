#include "testmain.h"

class TestHelpWindows : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void placeholder() { QSKIP("not written yet"); }
};

GLYPHSMITH_TEST(TestHelpWindows)
#include "tst_help.moc"
