#pragma once

// The headers every window file reads, parsed once for the windows and their tests.
// QScintilla's headers use Qt's bare keywords, which this program builds without; they are
// lent for the include only, as documents/documenteditor.h does.

#include <QtWidgets/QtWidgets>

#define signals Q_SIGNALS
#define slots Q_SLOTS
#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>
#include <Qsci/qsciscintilla.h>
#undef signals
#undef slots
