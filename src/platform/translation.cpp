/*
 * Binds gettext to a message catalogue found relative to the running executable; without libintl,
 * messages pass through unchanged.
 */
#include "platform/translation.h"

#include <clocale>
#include <filesystem>
#include <system_error>

#if __has_include(<libintl.h>)
#include <libintl.h>
#define VELMORA_HAS_GETTEXT 1
#endif

namespace velmora {
namespace {

constexpr const char* kDomain = "velmora2";

#ifdef VELMORA_HAS_GETTEXT
std::filesystem::path CatalogueFolder() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  const std::filesystem::path folder = program.parent_path();
  // For /opt/app/bin/tool this tries /opt/app/bin/locale, then /opt/app/share/locale.
  for (const std::filesystem::path& candidate :
       {folder / "locale", folder.parent_path() / "share" / "locale"}) {
    if (std::filesystem::is_directory(candidate, error)) return candidate;
  }
  return {};
}
#endif

}  // namespace

void StartTranslation() {
  // Only what the messages need: numbers and the rest keep the C rules.
  std::setlocale(LC_CTYPE, "");
  std::setlocale(LC_MESSAGES, "");
#ifdef VELMORA_HAS_GETTEXT
  const std::filesystem::path folder = CatalogueFolder();
  // With no folder found, the domain stays unbound and gettext searches its default directory.
  if (!folder.empty()) bindtextdomain(kDomain, folder.c_str());
  // Makes gettext return UTF-8 whatever character set the user's locale has.
  bind_textdomain_codeset(kDomain, "UTF-8");
#endif
}

const char* Tr(const char* message) {
#ifdef VELMORA_HAS_GETTEXT
  return dgettext(kDomain, message);
#else
  return message;
#endif
}

}  // namespace velmora
