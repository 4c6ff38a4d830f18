// Test support shared by the simulation tests: a writer of a simulation's
// results into its Solution file, as the compare utility reads them (the
// library keeps results in memory and writes none). After the top of the
// file it adds the cumulative solution "CUMS", optionally the levels
// ("LVOK", "LEVB", "LEVA") and the subtotals ("STLS", "STDS", "NS1A",
// "STNL" and the groups of headers "001S", "001C", "001L", "002S" ...).
// A group holds `per_group` subtotals (the last group what is left): one
// subtotal as a real vector and a component list; several as a real matrix
// of one column per subtotal, an integer matrix of one column of shocked
// counts per subtotal and the subtotals' list vectors one after another.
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
  std::vector<Subtotal> subtotals;
  std::int32_t per_group = 1;  // subtotals kept together in one group of headers
};

// Appends the results to the Header Array file on `unit`.
void write_results(std::int32_t unit, const Results& r, std::string& errmes);

}  // namespace hv::simres
