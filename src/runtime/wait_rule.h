#pragma once

namespace velmora {

// The longest single wait with a deadline, in any host: deadlines are taken
// again from the clocks at least this often, so no timer outlives a clock
// that was set.
inline constexpr int kMaxWaitMs = 1000;

// A wait with no deadline: until input or a break. A key read shows nothing
// that changes meanwhile, so it needs no timer at all.
inline constexpr int kUntilInput = -1;

// How long a look at the keyboard that finds nothing may block, given the
// wall clock's milliseconds into its current second: until the clock passes
// its next whole second, a millisecond later so that the new second has
// surely begun, at most kMaxWaitMs. Computed from the wall clock at every
// wait, so it never drifts.
int IdleWaitMs(int wall_millisecond);

}  // namespace velmora
