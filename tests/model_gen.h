// Test support: a generator of varied, valid instances of the model that
// trevo12 carries. Its statements are fixed (seven SETs, two SUBSETs, four
// set mappings, the READ of FLOW, two FORMULAs for IRIO4D, the WRITE of
// IR4D); a seed chooses everything they leave open:
//   - each of the sets 1-5: its name, size and element source (names listed
//     on the Table file, read from a data file, an intertemporal set with
//     a stem and an index range, or, for set 4, no element names), element
//     names of 1 to 12 characters, long names here and there;
//   - the two subset relations: one small set in two supersets, a chain or
//     two unrelated pairs, over any of sets 1-5, each by names or by
//     element numbers read from a data file;
//   - the order of each product's two sets (set 6 over SRC and IND, set 7
//     over COM and DST);
//   - the logical files: a separate sets file or not, each actual name
//     given by the model or by the Command file;
//   - FLOW's values, and whether its header carries set and element names.
// Beside the model it gives what the run must write, worked out from the
// description alone: IR4D's values (first index fastest), its coefficient,
// set and element names.
//
// Left out, as trevo12 refuses them or the statements allow no such model:
// a set of no elements in IRIO4D (the run then writes no values to check),
// names only in some of a product's two sets (a product of a nameless set
// has no element names to read FLOW by), an intertemporal set in a subset
// relation with a set that is not intertemporal (the subset statement
// needs the two kinds alike), and product names longer than 12 characters
// (the program then shortens them in a way of its own; the two parts of
// each product's names together take at most 11 characters here).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "fixture_model.h"

namespace hv::modelgen {

struct Limits {
  std::int32_t max_set = 6;          // elements of each of sets 1-5 at most
  std::int64_t max_values = 1000000;  // IRIO4D's values at most
  std::int32_t big_set = 0;          // > 0: COM has exactly this many elements
};

struct Expected {
  std::string file;                                 // actual name of the output file
  std::string header = "IR4D";
  std::string coefficient = "IRIO4D";
  std::vector<std::string> sets;                    // IND, SRC, DST, COM by their names
  std::vector<std::vector<std::string>> elements;   // their element names
  std::vector<double> values;                       // first index fastest
};

struct Generated {
  std::uint64_t seed = 0;
  fixture::Model model;
  std::string cmf;       // the Command file, "run.cmf"
  std::string summary;   // the choices made, one line, for test traces
  Expected expected;
};

Generated generate(std::uint64_t seed, const Limits& limits = {});

// The model's pair, data files and run.cmf in `folder` (made if missing),
// through the fixture writer, in the run state the caller has set up for
// it (as for fixture::write_model).
void write_generated(const Generated& g, const std::string& folder);

}  // namespace hv::modelgen
