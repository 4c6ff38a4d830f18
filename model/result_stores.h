// Two small stores of results: the simulation-results array (`simres0`,
// `allsmr`) and the accuracy-summary text lines (`hvaccsum`, `mgacsall`:
// type "v" renews the variable summary, "d" the data summary, with every
// line blank, the type letter blank and no line in use).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hv {

struct Simres0 {
  std::vector<float> simres;
  std::int32_t dsmres = 0;
  bool held = false;
};
Simres0& simres0();

struct Hvaccsum {
  std::vector<std::string> varaccsumstrings, dataaccsumstrings;  // c132
  std::int32_t numvarsumstrings = 0, numdatasumstrings = 0;
  char varaccsumtype = ' ', dataaccsumtype = ' ';
};
Hvaccsum& hvaccsum();

void allsmr(std::int32_t n, std::string& errmes);
void mgacsall(std::string_view sumtype, std::int32_t numstrings, std::string& errmes);

}  // namespace hv
