/*
 * Picks a bilingual message for an exit code and appends the request for a key.
 */
#include "app/exit_notice.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace velmora {

std::string ExitNotice(int code) {
  std::error_code error;
  // The error_code overload reports failure without throwing; "." then stands for the folder.
  const std::u8string folder = std::filesystem::current_path(error).u8string();
  const std::string where = error ? "." : std::string(folder.begin(), folder.end());
  std::string what;
  switch (code) {
    case 1:
      what = "velmora2.cfg nenalezen v " + where + " / velmora2.cfg not found in " + where;
      break;
    case 2:
      what = "okno nelze otevrit / no window can be opened";
      break;
    case 203:
      what = "nedostatek pameti / out of memory";
      break;
    default:
      // Codes not listed above are taken as error numbers from reading the file, so 5 gives
      // "(chyba 5)" and "(error 5)".
      what = "velmora2.cfg v " + where + " nelze precist (chyba " + std::to_string(code) +
             ") / velmora2.cfg in " + where + " cannot be read (error " + std::to_string(code) +
             ")";
      break;
  }
  return what + "  -  stisknete klavesu / press a key";
}

}  // namespace velmora
