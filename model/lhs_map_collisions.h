// The check, once a run and before a formula runs, that the set mappings
// on its left-hand side never send two values of an ALL index to the same
// component (`mgchfmlhsmap`). The arguments whose index is the same entry
// of the formula's index list form one group; the reach of each index
// value over the group is entered in a dictionary, and every pattern
// reached twice is reported (ten patterns of five index values at most per
// group) before the run stops as a user error. `lhs_map_record` reads
// one formula's record of that list, refusing a record that no model's
// files hold (a field past its length, a coefficient, mapping, set,
// fixed element or index name out of range) as damage of the Table file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hv {

// An argument of a formula's left-hand side: the index of an ALL ('i'),
// another index ('l'), or a fixed element ('e'), reached through `nmap`
// mappings from entry `map0` (from 0) of the record's mapping lists.
struct LhsMapArg {
  char kind = ' ';
  std::int32_t pos = 0;    // place of its index in the index list (from 1)
  std::int32_t elno = 0;   // fixed element
  std::int32_t index = 0;  // index number
  std::int32_t set = 0;    // the record's set field
  std::int32_t start = 0;  // start offset
  std::int32_t map0 = 0, nmap = 0;
};

struct LhsMapRecord {
  std::vector<std::int32_t> indices, sets;  // the index list and each index's set
  std::int32_t csno = 0;                    // the coefficient on the left-hand side
  std::vector<LhsMapArg> args;              // one per argument of the coefficient
  std::vector<std::int32_t> stmap, offmap;  // the mappings and their offsets
};

LhsMapRecord lhs_map_record(std::int32_t fmno);

void mgchfmlhsmap(std::int32_t igno, std::string& errmes);

}  // namespace hv
