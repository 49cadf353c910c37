#pragma once

namespace glyphsmith {

/// Waits that many seconds while events keep flowing, so that windows stay painted and
/// usable; 0 or less returns at once. The wait sleeps between events rather than
/// keeping a processor busy, and a wait across midnight ends like any other.
void waitWithEventsFlowing(double seconds);

} // namespace glyphsmith
