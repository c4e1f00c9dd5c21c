#pragma once

#include <clocale>
#include <string>

namespace velmora {

// The user's locale (LC_ALL from the environment) while it lives, the
// program's own back after it: Xlib's input methods and their contexts are
// made in the locale whose compose tables and text encoding they use, while
// the program keeps the locale it runs in.
class UserLocale {
 public:
  UserLocale() {
    const char* current = std::setlocale(LC_ALL, nullptr);
    saved_ = current != nullptr ? current : "C";
    std::setlocale(LC_ALL, "");
  }
  ~UserLocale() { std::setlocale(LC_ALL, saved_.c_str()); }
  UserLocale(const UserLocale&) = delete;
  UserLocale& operator=(const UserLocale&) = delete;

 private:
  std::string saved_;
};

}  // namespace velmora
