#include "testmain.h"

class TestCli : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void placeholder() { QSKIP("not written yet"); }
};

GLYPHSMITH_TEST(TestCli)
#include "tst_cli.moc"
