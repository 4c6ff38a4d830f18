// The validation of the model tables read from the Auxiliary Table file:
// each number that indexes another table lies in that table, each letter is
// one its header may hold, and the relations the later code relies on hold
// (a statement group names one entry of its kind's table and lists what
// that statement uses, a subset's sets are sets, a set's size, element
// places and element list agree, a READ reads a file the model reads and a
// WRITE writes one it writes, the sets of a statement's arguments lie
// within the coefficient's, a projection's domain is the product of two
// sets, one of them its codomain). The checks are the header table's
// (model/aux_header_table.h: each row's `rules`, kept by what they concern
// in model/aux_table_rules_groups.cpp, _coefficients.cpp, _sets.cpp and
// _statements.cpp); they take the range of every header whose entries
// index a table, and the letters of every letters header, from its row. A
// broken rule is a damaged file: the run stops through `aux_corrupt` with
// the header and what is wrong.
//   check_aux_tables   every check of the tables stage, in the order of
//                      their steps, once the tables are all read (the
//                      mapping and update headers too) and before any of
//                      them is used
//   check_as_read      the checks of one header that the readers apply as
//                      soon as it is read, because the count of a later
//                      read or a derived table is taken from it
//   aux_rule_headers   the header each check is filed under, with whether
//                      the readers apply it as the header is read
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace hv {

void check_aux_tables(std::int32_t axtun);

void check_as_read(std::int32_t axtun, std::string_view header);

struct AuxRuleHeader {
  std::string_view header;
  bool as_read = false;
};
std::vector<AuxRuleHeader> aux_rule_headers();

}  // namespace hv
