#include "testmain.h"

class TestTransforms : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void placeholder() { QSKIP("not written yet"); }
};

GLYPHSMITH_TEST(TestTransforms)
#include "tst_transforms.moc"
