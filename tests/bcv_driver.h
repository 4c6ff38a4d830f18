// Test driver of a run that starts from a BCV file. `write_after_prelim`
// runs a model's preliminary pass for sets through the set-build driver,
// fills the subset maps as the SUBSET statements do, and writes the set,
// subset and element tables as a BCV file (Header Array layout, with the
// headers the BCV reader takes); `read_back` loads the same model's tables
// afresh and plays the main program's part of starting from that file:
// the file's counts checked against the model, the set and subset tables
// and the subset-map store grown to them, `mgrtb1`, `mgszub`, the element
// table grown, `mgrtb2`. Both end the process (status 0 when they get
// through) after writing the tables' dump to "before.txt" or "after.txt".
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "fixture_model.h"

namespace hv::bcv {

[[noreturn]] void write_after_prelim(const std::string& folder, const fixture::Model& m,
                                     const std::function<void(std::vector<fixture::Header>&)>& alter);

[[noreturn]] void read_back(const std::string& folder, const fixture::Model& m, const std::string& action);

// The set, subset, subset-map and element tables as text.
std::string dump_tables();

}  // namespace hv::bcv
