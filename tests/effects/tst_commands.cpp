#include "testmain.h"

class TestEffectCommands : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void placeholder() { QSKIP("not written yet"); }
};

GLYPHSMITH_TEST(TestEffectCommands)
#include "tst_commands.moc"
