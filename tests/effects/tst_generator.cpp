#include "testmain.h"

class TestGenerator : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void placeholder() { QSKIP("not written yet"); }
};

GLYPHSMITH_TEST(TestGenerator)
#include "tst_generator.moc"
