// Test driver of printed matrices: named cases, each a sequence of tables
// handed to the matrix printer on one print unit or on the terminal, with
// the page state carried from table to table as the Display file does.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace hv::printdrv {

// One call of the matrix printer. `values` holds the matrix column-major
// (rows x cols); the printer gets it as the array of `dtype`.
struct Table {
  char dtype = 'r';
  std::int32_t rows = 1, cols = 1;
  std::vector<double> values;
  std::int32_t n1 = 0, n2 = 0, s1 = 1, s2 = 1;  // n1, n2 = 0: the whole matrix
  std::array<std::int32_t, 1> outfmt{1};
  std::array<std::int32_t, 6> pgefmt{60, 80, 0, 0, 0, 2};
  std::array<std::int32_t, 4> cntfmt{1, 1, 1, 1};
  std::array<std::int32_t, 5> valfmt{9, 2, 1, 0, 1};
  std::vector<std::string> phead, pfoot, mhead;
  bool fpfm = true;
  std::int32_t nemhst = 0;
  bool usesei = false;
  std::int32_t stn1 = 0, stn2 = 0, eln1 = 0, eln2 = 0;
  // Take page number and line from the table before (page code as given).
  bool continue_page = true;
};

struct Case {
  std::string name;
  bool terminal = false;  // printed on the terminal, not on a print unit
  bool intflg = false;    // pause at each new page
  std::string answers;    // standard input for the pauses
  std::vector<Table> tables;
};

std::vector<Case> cases();

// Prints the tables of `c` on `lout` (0: the terminal) and returns the page
// state after each table, one line each:
// "[page <pgefmt(3)> line <pgefmt(5)> intflg <0|1> intres <c> npfoot <n>]".
std::vector<std::string> run_case(const Case& c, std::int32_t lout);

// The set tables of the cases: set 1 REG (10 named elements), set 2 COM (5
// named elements, one name of 12 characters), set 3 with unnamed elements.
struct SetTables {
  std::int32_t mmnst = 3;
  std::string stelst = "kku";
  std::vector<std::int32_t> elad{1, 11, 16};
  std::vector<std::string> stel;
  SetTables();
};

}  // namespace hv::printdrv
