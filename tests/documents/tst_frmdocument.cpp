/*
 * Registers a document window test class whose only case is skipped.
 */
#include "testmain.h"

class TestDocumentWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void placeholder() { QSKIP("not written yet"); }
};

GLYPHSMITH_TEST(TestDocumentWindow)
#include "tst_frmdocument.moc"
