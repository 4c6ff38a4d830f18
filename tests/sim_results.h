// Test support shared by the simulation tests: a writer of a simulation's
// results into its Solution file, as the compare utility reads them (the
// library keeps results in memory and writes none). After the top of the
// file it adds the cumulative solution "CUMS", optionally the levels
// ("LVOK", "LEVB", "LEVA") and the subtotals ("STLS", "STDS", "NS1A",
// "STNL" and one group of headers per subtotal: "001S", "001C", "001L" ...).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hv::simres {

struct Subtotal {
  std::string description;           // up to 77 characters
  std::vector<std::int32_t> counts;  // shocked components per VARS variable
  std::vector<std::int32_t> list;    // of the partly shocked variables
  std::vector<float> values;         // one per cumulatively-retained component
};

struct Results {
  std::vector<float> cums;  // one per cumulatively-retained component
  // Levels: "y" or "n" per VARS variable (none when empty), and the levels
  // before and after of every component of the variables marked "y".
  std::vector<char> lvok;
  std::vector<float> levb, leva;
  std::vector<Subtotal> subtotals;  // one group of headers each
};

// Appends the results to the Header Array file on `unit`.
void write_results(std::int32_t unit, const Results& r, std::string& errmes);

}  // namespace hv::simres
