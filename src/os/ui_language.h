#pragma once

#include <string>

namespace velmora {

// The ISO 639 code of the language the user chose for the system's own texts
// ("cs", "en"); empty when the system does not say. Windows only: elsewhere
// gettext reads the locale itself.
std::string UserInterfaceLanguage();

}  // namespace velmora
