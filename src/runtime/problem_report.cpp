/*
 * Sends problem lines to the active host, whose default is to write them to standard error.
 */
#include "runtime/problem_report.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "runtime/host.h"

namespace velmora {

void Host::ReportProblem(std::string_view line) {
  // The view need not end in a zero byte, so its length goes in as the precision.
  std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
  std::fflush(stderr);
}

void ReportMissingFile(std::string_view file_name) {
  // With an error code a failed lookup does not throw, and general words replace the path.
  std::error_code error;
  const std::filesystem::path directory = std::filesystem::current_path(error);
  std::string line = "velmora2: ";
  line += file_name;
  line += " not found in ";
  line += error ? std::string("the current directory") : directory.string();
  line += " (it is looked for in the current directory only)";
  ActiveHost().ReportProblem(line);
}

}  // namespace velmora
