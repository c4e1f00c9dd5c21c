/*
 * Builds the JSON form of a ScreenOutline by hand from strings, string arrays, integers and one
 * boolean. Every field is written, so -1 and empty texts reach the reader as they are.
 */
#include "outline/outline_json.h"

#include <cstdio>
#include <string_view>
#include <vector>

namespace velmora {
namespace {

// A JSON string of UTF-8 text: quotes, backslashes and control characters
// escaped, everything else as it is.
std::string Quoted(std::string_view text) {
  std::string quoted = "\"";
  // The control character test below casts to unsigned: where char is signed, UTF-8 bytes from
  // 0x80 up are negative and would be escaped too.
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned char>(c));
      quoted += escape;
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

std::string List(const std::vector<std::string>& texts) {
  std::string list = "[";
  for (const std::string& text : texts) {
    // Anything beyond the bracket means an element came before, as even an empty text adds two
    // quotes.
    if (list.size() > 1) list += ',';
    list += Quoted(text);
  }
  list += ']';
  return list;
}

}  // namespace

std::string OutlineJson(const ScreenOutline& outline) {
  return "{\"menu\":" + List(outline.menu) +
         ",\"menuSelected\":" + std::to_string(outline.menu_selected) +
         ",\"submenuTitle\":" + std::to_string(outline.submenu_title) +
         ",\"submenu\":" + List(outline.submenu) +
         ",\"submenuSelected\":" + std::to_string(outline.submenu_selected) +
         ",\"box\":" + List(outline.box) + ",\"question\":" + List(outline.question) +
         ",\"gatePrompt\":" + Quoted(outline.gate_prompt) +
         ",\"passwordLength\":" + std::to_string(outline.password_length) +
         ",\"gateMessage\":" + Quoted(outline.gate_message) + ",\"log\":" + List(outline.log) +
         ",\"listing\":" + List(outline.listing) +
         ",\"listingMore\":" + (outline.listing_more ? "true" : "false") + "}";
}

}  // namespace velmora
