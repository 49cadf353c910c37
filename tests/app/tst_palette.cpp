#include "testmain.h"

class TestPalette : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void placeholder() { QSKIP("not written yet"); }
};

GLYPHSMITH_TEST(TestPalette)
#include "tst_palette.moc"
