#pragma once

#include <cstdint>

namespace velmora {

// Pauses; keys typed meanwhile stay queued and the frame is presented.
void Delay(int ms);

struct DosDate {
  std::uint16_t year, month, day, day_of_week;
};
struct DosTime {
  std::uint16_t hour, minute, second, hundredths;
};

DosDate GetDate();
DosTime GetTime();

}  // namespace velmora
