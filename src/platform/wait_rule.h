#pragma once

namespace velmora {

// The longest single wait of any host: deadlines are taken again from the
// clocks at least this often, so no wait outlives a clock that was set.
inline constexpr int kMaxWaitMs = 1000;

// How long a look at the keyboard that finds nothing may block, given the
// wall clock's milliseconds into its current second: until the clock passes
// its next whole second, a millisecond later so that the new second has
// surely begun, at most kMaxWaitMs. Computed from the wall clock at every
// wait, so it never drifts.
int IdleWaitMs(int wall_millisecond);

}  // namespace velmora
