// Test driver of the set builder: loads a fixture model's tables from its
// auxiliary files as the main program does, then runs the preliminary pass
// for sets (the element scratch file written and loaded, the element
// status copied, each SET statement group built in model order) and,
// where asked, the second VoduRar pass, and dumps the set and element
// tables. It runs in a child: the terminal transcript and the dump are
// read back by the parent; a stop ends the child with its status.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "fixture_model.h"

namespace hv::setbuild {

struct Run {
  bool sertab = false;       // strict-style names from data files
  bool runtsz = true;        // set sizes settled at run time
  bool vodurar_pass = false; // then the second VoduRar pass
  bool dopre = true;         // a preliminary pass is planned
  // Changes to the Table file's headers before it is written.
  std::function<void(std::vector<fixture::Header>&)> alter_axt;
  // Values of the coefficients that the builder reads, by number: integer
  // and real values (first argument fastest).
  std::map<std::int32_t, std::vector<std::int32_t>> int_values;
  std::map<std::int32_t, std::vector<float>> real_values;
  // Work done after the element names are loaded, before the first set.
  std::function<void()> before_sets;
  // Work done after the last set is built, before the dump is written.
  std::function<void()> after_sets;
};

// In `folder`: writes the model and loads its tables from its auxiliary
// files as the main program's set-up does; the unit of the Table file.
std::int32_t load_model(const std::string& folder, const fixture::Model& m);

// In `folder`: writes the model, loads its tables, runs the pass(es), writes
// the dump to "sets.txt" and ends the process with status 0.
[[noreturn]] void run(const std::string& folder, const fixture::Model& m, const Run& r);

// The set and element tables as the dump shows them.
std::string dump_sets();

// The transcript from the first line of a set build on.
std::string transcript(const std::string& out);

}  // namespace hv::setbuild
