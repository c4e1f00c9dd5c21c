/*
 * Gives the program its translated messages through one of three means chosen at compile time:
 * gettext, a catalogue built into the program, or the untranslated text. StartTranslation has to
 * run first to select the language; before it, the built-in catalogue is empty and messages come
 * back as passed in. Fill then puts values into the numbered places of a message, so a translation
 * may reorder them.
 */
#include "translation/translation.h"

#include <clocale>
#include <filesystem>
#include <system_error>

#if __has_include(<libintl.h>)
#include <libintl.h>
#define VELMORA_HAS_GETTEXT 1
#elif defined(_WIN32)
#include "os/ui_language.h"
#include "translation/embedded_catalogues.h"
#include "translation/mo_catalogue.h"
#define VELMORA_EMBEDDED_CATALOGUES 1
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
  // For a program in /opt/x/bin this tries /opt/x/bin/locale, then /opt/x/share/locale.
  for (const std::filesystem::path& candidate :
       {folder / "locale", folder.parent_path() / "share" / "locale"}) {
    // The error argument keeps an unreadable folder from throwing; it simply counts as absent.
    if (std::filesystem::is_directory(candidate, error)) return candidate;
  }
  return {};
}
#endif

#ifdef VELMORA_EMBEDDED_CATALOGUES
// The catalogue of the user's interface language, chosen once.
MoCatalogue& Catalogue() {
  static MoCatalogue catalogue;
  return catalogue;
}
#endif

}  // namespace

void StartTranslation() {
#ifdef VELMORA_HAS_GETTEXT
  // Only what the messages need: numbers and the rest keep the C rules.
  std::setlocale(LC_CTYPE, "");
  std::setlocale(LC_MESSAGES, "");
  const std::filesystem::path folder = CatalogueFolder();
  // With no folder found the domain stays unbound, and gettext searches its default directory.
  if (!folder.empty()) bindtextdomain(kDomain, folder.c_str());
  bind_textdomain_codeset(kDomain, "UTF-8");
#elif defined(VELMORA_EMBEDDED_CATALOGUES)
  const std::string language = UserInterfaceLanguage();
  for (const EmbeddedCatalogue& catalogue : EmbeddedCatalogues()) {
    if (catalogue.language == language) Catalogue() = MoCatalogue(catalogue.bytes);
  }
#endif
}

const char* TrCount(const char* one, const char* many, unsigned long count) {
#ifdef VELMORA_HAS_GETTEXT
  return dngettext(kDomain, one, many, count);
#elif defined(VELMORA_EMBEDDED_CATALOGUES)
  const char* found = Catalogue().FindPlural(one, many, count);
  // The fallback applies the English rule: one for exactly 1, many for the rest, 0 included.
  return found != nullptr ? found : count == 1 ? one : many;
#else
  return count == 1 ? one : many;
#endif
}

std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> values) {
  std::string out;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const std::size_t close = pattern.find('}', i);
    // Exactly one digit from 1 to 9 may stand between the braces, and its value must exist;
    // otherwise the brace is copied as text. With values "a" and "b", "{2} of {1}" gives "b of a",
    // and "{3}" stays "{3}".
    if (pattern[i] == '{' && close != std::string_view::npos && close - i == 2 &&
        pattern[i + 1] >= '1' && pattern[i + 1] <= '9' &&
        static_cast<std::size_t>(pattern[i + 1] - '1') < values.size()) {
      // The value goes straight to the output and is not scanned again, so braces inside it stay
      // as they are.
      out += values.begin()[pattern[i + 1] - '1'];
      i = close;
    } else {
      out.push_back(pattern[i]);
    }
  }
  return out;
}

const char* Tr(const char* message) {
#ifdef VELMORA_HAS_GETTEXT
  return dgettext(kDomain, message);
#elif defined(VELMORA_EMBEDDED_CATALOGUES)
  const char* found = Catalogue().Find(message);
  return found != nullptr ? found : message;
#else
  return message;
#endif
}

}  // namespace velmora
