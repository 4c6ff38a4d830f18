// The expression stacks (`mqstack`): the process-wide stacks on which the
// expression walker, its operation handlers and the renderer rebuild and
// print expressions, and one allocator per stack family.
//
// Every allocator takes (action, desired size, minimum size, message):
// "p" prepares the family's arrays at the desired size (a negative size
// counts as 0; the arrays must not exist yet); "d" regrows them keeping
// their first entries, falling back once to the minimum size when the
// desired one cannot be had (the arrays must exist). Any other action
// stops with "E-Unexpected ACTION" (prog_err_id); a creation that fails or
// finds the arrays held stops with alloc_err_id and status 5014, a "d" on
// arrays that do not exist with dealloc_err_id and status 1; both pass the
// caller's message. Before its first "p" a family has capacity 0.
//
// Tops are plain integers of the record, set by the stacks' users. Cells of
// `vesk` and `oesk` are 4-character texts, names of `opsk` 6 characters.
// The spare cell, number and label stacks (`xvesk`, `vnsk`, `xlbsk` with
// `xlbsklgno`) have their allocators although nothing in this program
// pushes on them; the other arrays that nothing reads or writes beyond
// their allocation (the index-stack texts, the operator-bracket arrays)
// are not built.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace hv {

// Unit numbers under which `vesk` and `oesk` are written as token stores.
inline constexpr std::int32_t kVesun = 0;
inline constexpr std::int32_t kOesun = 0;

inline constexpr std::size_t kCellLength = 4;    // `LLREC`
inline constexpr std::size_t kOpskLength = 6;

struct Mqstack {
  // Value stack: the cells of all values, one value after another.
  std::vector<std::string> vesk;
  std::int32_t mmvesk = 0, tpvesk = 0;
  bool vesk_held = false;

  // Per value: type letter, number of cells, complexity letter.
  std::vector<char> vtsk;
  std::vector<std::int32_t> velsk;
  std::vector<char> ecsk;
  std::int32_t mmvtsk = 0, tpvtsk = 0;
  bool vtsk_held = false;

  // Operator stack: names and their number of `oesk` cells.
  std::vector<std::string> opsk;
  std::vector<std::int32_t> oelsk;
  std::int32_t mmopsk = 0, tpopsk = 0;
  bool opsk_held = false;

  // Cells of the stacked operators.
  std::vector<std::string> oesk;
  std::int32_t mmoesk = 0, tpoesk = 0;
  bool oesk_held = false;

  // Construct marks.
  std::vector<char> mosk;
  std::int32_t mmmosk = 0, tpmosk = 0;
  bool mosk_held = false;

  // Index stack: index number and current set of each index in scope.
  std::vector<std::int32_t> innisk, stnisk;
  std::int32_t mminsk = 0;
  bool insk_held = false;

  // IN-condition stack: pairs (index number, its set before the condition).
  std::vector<std::int32_t> ncsk;
  std::int32_t mmncsk = 0, tpncsk = 0;
  bool ncsk_held = false;

  // Spare stacks: cells, numbers, and labels with their line numbers.
  std::vector<std::string> xvesk;
  std::int32_t mxvesk = 0;
  bool xvesk_held = false;
  std::vector<std::int32_t> vnsk;
  std::int32_t mmvnsk = 0;
  bool vnsk_held = false;
  std::vector<std::int32_t> xlbsk, xlbsklgno;
  std::int32_t mmlbsk = 0;
  bool lbsk_held = false;

  // Complexity letter of the result of a division.
  char divisionecskchar = 's';

  // Test aid: when set and returning true, the creation of a family at that
  // many entries fails as if memory could not meet it.
  std::function<bool(std::string_view routine, std::int32_t entries)> refuse;
};

Mqstack& mqstack();

// Test aid: every family released, capacities and tops 0.
void reset_mqstack();

void mqavek(std::string_view action, std::int32_t desval, std::int32_t minval, std::string& errmes);  // vesk
void mqavtk(std::string_view action, std::int32_t desval, std::int32_t minval, std::string& errmes);  // vtsk, velsk, ecsk
void mqaopk(std::string_view action, std::int32_t desval, std::int32_t minval, std::string& errmes);  // opsk, oelsk
void mqaoek(std::string_view action, std::int32_t desval, std::int32_t minval, std::string& errmes);  // oesk
void mqamok(std::string_view action, std::int32_t desval, std::int32_t minval, std::string& errmes);  // mosk
void mqaink(std::string_view action, std::int32_t desval, std::int32_t minval, std::string& errmes);  // innisk, stnisk
void mqanck(std::string_view action, std::int32_t desval, std::int32_t minval, std::string& errmes);  // ncsk
void mqaxvk(std::string_view action, std::int32_t desval, std::int32_t minval, std::string& errmes);  // xvesk
void mqavnk(std::string_view action, std::int32_t desval, std::int32_t minval, std::string& errmes);  // vnsk
void mqalbk(std::string_view action, std::int32_t desval, std::int32_t minval, std::string& errmes);  // xlbsk, xlbsklgno

}  // namespace hv
