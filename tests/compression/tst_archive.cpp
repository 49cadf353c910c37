#include "testmain.h"

class TestArchive : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void placeholder() { QSKIP("not written yet"); }
};

GLYPHSMITH_TEST(TestArchive)
#include "tst_archive.moc"
