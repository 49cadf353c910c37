#include "testmain.h"

class TestProjectFile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void placeholder() { QSKIP("not written yet"); }
};

GLYPHSMITH_TEST(TestProjectFile)
#include "tst_projectfile.moc"
