/*
 * Reads the system clock once and splits it into local calendar fields, so the milliseconds belong
 * to the same second.
 */
#include "hosts/shared/local_time.h"

#include <time.h>

namespace velmora {

LocalTime PosixLocalTime() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  const time_t seconds = now.tv_sec;
  tm local{};
  localtime_r(&seconds, &local);
  // tm counts years from 1900 and months from 0.
  return LocalTime{local.tm_year + 1900, local.tm_mon + 1,
                   local.tm_mday,        local.tm_wday,
                   local.tm_hour,        local.tm_min,
                   local.tm_sec,         static_cast<int>(now.tv_nsec / 1'000'000)};
}

}  // namespace velmora
