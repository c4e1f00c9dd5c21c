#include "os/console_hold.h"

namespace velmora {

// A terminal stays open after its program ends; the launcher waits itself.
int HoldConsoleAfterFailure(int code, std::string_view) {
  return code;
}

}  // namespace velmora
