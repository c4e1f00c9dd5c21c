/*
 * Works out an idle wait that ends just after the wall clock's next second.
 */
#include "runtime/wait_rule.h"

#include <algorithm>

namespace velmora {
namespace {
constexpr int kPastTheSecondMs = 1;
}

// At 250 ms the wait is 751; at 0, 1001 is cut to 1000.
int IdleWaitMs(int wall_millisecond) {
  const int into_second = std::clamp(wall_millisecond, 0, 999);
  return std::min(1000 - into_second + kPastTheSecondMs, kMaxWaitMs);
}

}  // namespace velmora
