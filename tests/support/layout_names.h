#pragma once

#include <gtest/gtest.h>

#include <string>
#include <tuple>

namespace velmora {

// Test names by layout, for tests run on both: "Log" with the message log,
// "Listing" with the record listing.
inline std::string LayoutName(bool log_on) {
  return log_on ? "Log" : "Listing";
}

// The name of a case of a test parameterised by the layout alone.
inline std::string LayoutCaseName(const ::testing::TestParamInfo<bool>& info) {
  return LayoutName(info.param);
}

// The name of a case of a test parameterised by (case, layout): the case's
// name, then its layout.
template <typename Case>
std::string CaseAndLayoutName(const ::testing::TestParamInfo<std::tuple<Case, bool>>& info) {
  return std::string(std::get<0>(info.param).name) + LayoutName(std::get<1>(info.param));
}

}  // namespace velmora
