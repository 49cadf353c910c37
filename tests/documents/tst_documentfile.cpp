#include "testmain.h"

class TestDocumentFile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void placeholder() { QSKIP("not written yet"); }
};

GLYPHSMITH_TEST(TestDocumentFile)
#include "tst_documentfile.moc"
