// The automated homogeneity check of a simulation's results (`mgthsim`):
// in a real or nominal homogeneity test every variable of the affected
// kind should move by 1 per cent and every other one not at all. After the
// Solution file is written, the check works out the expected result of
// every kept component, prints the largest errors, writes the expected
// values and a stored-input file for the suite's solution-report program,
// and has the three companion programs build the Solution file of expected
// results and compare it with the run's own (sim/homogeneity_jobs.h). The
// Solution file is closed while the companions run and reopened at its end.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hv {

// `slnun` the unit of the open Solution file, `slnop` whether it is open
// (set again when the file is reopened). `errmes` may come back holding
// "W-Some variables have Value/Price/Quant type not specified".
void mgthsim(std::int32_t slnun, bool& slnop, std::string& errmes);

// The names the check uses, from the Solution file name (quotes and the
// Solution suffix removed) and the kind of test ('r' or 'n').
struct HomogeneityNames {
  std::string base;      // S: the Solution file name without its suffix
  std::string homo;      // H: S + "-rhomo" or "-nhomo"
  std::string suffix;    // the Solution suffix (".sl4")
  std::string values;    // H + ".val"
  std::string sti;       // H + "-dunave2.sti"
  std::string expected;  // H + "-expected" + suffix
  std::string klr;       // S + "-sl4-sol.klr"
};
HomogeneityNames homogeneity_names(std::string_view slnfil, char kind, std::string& errmes);

// The 14 lines of the stored-input file for the solution-report program;
// `slnfil` is the Solution file name as its 512-character field holds it.
std::vector<std::string> homogeneity_sti_lines(const HomogeneityNames& names, std::string_view slnfil);

}  // namespace hv
