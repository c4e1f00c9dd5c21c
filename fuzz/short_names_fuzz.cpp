// Short names of a directory's names (one a line; a first byte with its top
// bit clear sets a small last numbered tail, so hashed tails come within
// reach): always 8.3 of DOS characters, unique, independent of the order the
// names come in, and a name that is 8.3 already kept as it is in upper case.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "runtime/short_names.h"

namespace velmora {
namespace {

bool IsDosChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::string_view("!#$%&'()-@^_`{}~").find(c) != std::string_view::npos;
}

bool IsPart(std::string_view part, std::size_t most) {
  return !part.empty() && part.size() <= most && std::all_of(part.begin(), part.end(), IsDosChar);
}

bool IsEightDotThree(std::string_view name) {
  const std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) return IsPart(name, 8);
  return IsPart(name.substr(0, dot), 8) && IsPart(name.substr(dot + 1), 3);
}

std::string Upper(std::string_view name) {
  std::string upper(name);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

}  // namespace
}  // namespace velmora

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velmora;
  if (size == 0) return 0;
  const int last_numbered_tail = (data[0] & 0x80) != 0 ? kLastNumberedTail : 1 + data[0];
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::set<std::string> distinct;
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    if (end > start) distinct.emplace(text.substr(start, end - start));
    start = end + 1;
  }
  // Byte order and its reverse: two orders a directory might list them in.
  const std::vector<std::string> names(distinct.begin(), distinct.end());
  const std::vector<std::string> reversed(names.rbegin(), names.rend());
  const std::vector<std::string> short_names = ShortNames(names, last_numbered_tail);
  std::vector<std::string> reversed_short_names = ShortNames(reversed, last_numbered_tail);
  std::reverse(reversed_short_names.begin(), reversed_short_names.end());

  fuzz::Require(short_names.size() == names.size(), "one short name a name");
  fuzz::Require(short_names == reversed_short_names, "independent of the order");
  fuzz::Require(
      std::set<std::string>(short_names.begin(), short_names.end()).size() == short_names.size(),
      "unique");
  std::map<std::string, std::string> first_of_case;  // upper case -> first name in byte order
  for (const std::string& name : names) first_of_case.try_emplace(Upper(name), name);
  for (std::size_t i = 0; i < names.size(); ++i) {
    fuzz::Require(IsEightDotThree(short_names[i]), "8.3 of DOS characters");
    const std::string upper = Upper(names[i]);
    if (IsEightDotThree(upper) && first_of_case[upper] == names[i]) {
      fuzz::Require(short_names[i] == upper, "an 8.3 name kept");
    }
  }
  return 0;
}
