#include "resources.h"

#include <QtGlobal>

// The resources live in a static library, so nothing pulls them in unless asked.
static void initGlyphsmithResources()
{
    Q_INIT_RESOURCE(glyphsmith);
}

namespace glyphsmith {

void loadResources()
{
    static const bool loaded = (initGlyphsmithResources(), true);
    Q_UNUSED(loaded);
}

} // namespace glyphsmith
