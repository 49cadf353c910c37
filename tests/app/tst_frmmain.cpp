/*
 * Registers one main-window test class whose only case is skipped.
 */
#include "testmain.h"

class TestMainWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void placeholder() { QSKIP("not written yet"); }
};

GLYPHSMITH_TEST(TestMainWindow)
#include "tst_frmmain.moc"
