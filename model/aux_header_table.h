// What each header of the Auxiliary Table file holds, and the rules its
// entries obey, as data: one row per integer header the readers read (and
// per one-letter or short-code header, with the values it may hold). A row
// says whether its entries index a table (and which: the rule that bounds
// them is "from `least` to that table's size"), hold a code or letter from
// a fixed list, are unconstrained, or obey a relation (named in `rule`);
// and it holds the checks the validation applies to the header (`rules`:
// each as the header is read, or once every table is read, in the order of
// its step). The validation (model/aux_table_rules.h) applies the rows'
// checks, which take their ranges and letters from the rows; the damage
// sweep takes from the rows the values worth trying and finds each table's
// size in the Table file itself through `aux_table_size_source`.
//   aux_header_rows          every row, in the order the readers read them
//   aux_header_row           the row of one header, or null
//   aux_row_values           the values of a row, one string each
//   aux_table_size_source    where the Table file gives a table's size
//   aux_group_kind_tables    the table a statement group's "IGTN" entry
//                            indexes, by the group's kind in "IGTP"
//   aux_table_name           a table's name, for messages
//   aux_derived_sets         the codes of derived sets in "STIS" and "STIE",
//                            with the element status each kind may have
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace hv {

// The tables an entry may index.
enum class AuxTable {
  none,
  set,           // sets: "STNM"
  subset,        // subset relations: "SSEH"
  coefficient,   // coefficients: "CSNM"
  file,          // logical files: "FLTP"
  group,         // statement groups: "IGTP"
  formula,       // formulas: "FMHR"
  read,          // READ statements: "RDHD"
  write,         // WRITE statements: "WRHD"
  display,       // DISPLAY statements: "DSLB"
  transfer,      // TRANSFER statements: "TRHD"
  mapping,       // set mappings: the value of "NOMF"
  loop,          // loop marks: "LPBE"
  index_name,    // index names: "INNM"
  element,       // element names of the sets listed in the file: "STEL"
  variable,      // variables: "VCNM"
  equation,      // equations: "EQNM"
  range_letter,  // range-test letters: "CSRT"
  update,        // updates: "UDTP"
  by_group_kind  // the table of the group's kind (aux_group_kind_tables)
};

enum class AuxHeaderKind {
  indexes,        // each entry lies in least .. the size of `table`
  unconstrained,  // any value is sound
  relational,     // a relation checked in code, named in `rule`
  letters,        // each entry is one of `values`
};

// When a check runs: as its header is read (a later read's count or a
// derived table is taken from it), or once every table is read.
enum class AuxStage {
  read,
  tables,
};

// One check of a header's entries. The checks of the tables stage run in
// the order of their steps: those of a header after the checks of the
// headers its entries index, and those of what the statements list and use
// last, once every number is in range. A check that finds the file damaged
// stops the run through `aux_corrupt` (model/aux_file_checks.h).
struct AuxRule {
  void (*check)(std::int32_t unit) = nullptr;  // null: no check
  AuxStage stage = AuxStage::tables;
  std::int32_t step = 0;         // tables stage: from 1, one check a step
  std::string_view checks = {};  // what it checks
};

struct AuxHeaderRow {
  std::string_view header;
  AuxHeaderKind kind = AuxHeaderKind::unconstrained;
  // indexes: the table the entries index, and the lowest value allowed
  // (0 or below: "none" or codes, which `rule` then names). relational
  // rows that also point into a table name it here, for the sweep.
  AuxTable table = AuxTable::none;
  std::int64_t least = 1;
  // letters: the values each entry may hold, separated by '|' (a blank
  // is a value when listed); `width` characters each. A row whose relation
  // allows some values only where it applies ("FLTO") lists them too.
  std::string_view values = {};
  std::int32_t width = 0;
  // The relation (relational rows), or the further relation that an
  // indexes or letters row obeys; empty when none.
  std::string_view rule = {};
  // What the entries are.
  std::string_view what = {};
  // The checks the validation applies to the header's entries.
  std::array<AuxRule, 2> rules = {};
};

// How the Table file gives a table's size.
enum class AuxSizeBy {
  entries,     // the number of entries of `header` (strings, or integers)
  first_value  // the first value of the integer header `header`
};

struct AuxTableSize {
  AuxTable table = AuxTable::none;
  std::string_view header;
  AuxSizeBy by = AuxSizeBy::entries;
};

struct AuxGroupKindTable {
  std::string_view kind;  // two letters of "IGTP"
  AuxTable table;
};

std::span<const AuxHeaderRow> aux_header_rows();

const AuxHeaderRow* aux_header_row(std::string_view header);

// The values of `row` (a letters row, or a row that names letters its
// relation allows), one string each, in the row's order.
std::vector<std::string_view> aux_row_values(const AuxHeaderRow& row);

// The size source of `table`; none's row has an empty header.
AuxTableSize aux_table_size_source(AuxTable table);

std::span<const AuxGroupKindTable> aux_group_kind_tables();

// The table of group kind `kind`, none for a kind whose number indexes
// nothing (such as "zd").
AuxTable aux_group_kind_table(std::string_view kind);

std::string_view aux_table_name(AuxTable table);

// The codes of derived sets in "STIS" and "STIE": a set whose two entries
// hold one of them is made from other sets, of that kind.
namespace derived_set {
inline constexpr std::int32_t complement = -100;  // the complement of a set known or unknown
inline constexpr std::int32_t equal = -130;       // equal to another set
inline constexpr std::int32_t product = -140;     // the product of two sets
inline constexpr std::int32_t expression = -150;  // a set expression
inline constexpr std::int32_t condition = -200;   // the elements of a set a condition selects
inline constexpr std::int32_t ranked = -210;      // a set ranked by a coefficient or variable
}  // namespace derived_set

struct AuxDerivedSet {
  std::int32_t code;
  char names;  // the element status ("ELST") of its kind, besides 'u' for none
};

// Every kind, the lowest code last.
std::span<const AuxDerivedSet> aux_derived_sets();

}  // namespace hv
