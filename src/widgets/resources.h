#pragma once

namespace glyphsmith {

/// Makes the program's icons available (":/icons/..."); safe to call more than once.
void loadResources();

} // namespace glyphsmith
