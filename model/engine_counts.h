// Counts and switches of the interpreter's and the simulation engine's
// stores that the Auxiliary Statement head gives: the condensed and
// backsolved variables and the evaluation-store sizes (`dxinc1`), the
// entries of the index-name table (`dxinc5`) and the complementarities
// (`dxcomp`). Data only; one record per module.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hv {

struct Dxinc1 {
  std::int32_t numcvc = 0, numbvc = 0;
  // Type letters of the condensed and backsolved variables, and the type
  // letters copied from the condensed variables in order.
  std::vector<char> cvctp, bvctp, cvcvpqtype;
  bool pgdsim = false;  // the program can simulate
  std::int32_t mxdxrs = 0, mxdxis = 0, mxdxlg = 0, mxdxop = 0, mxdxin = 0, mxdxrc = 0, mxdxic = 0, mxdxns = 0;
  // The element table in use: its last position taken.
  std::int32_t tpstel = 0;
  // The preliminary pass for sets and subsets: this is it, one is planned,
  // one has been done.
  bool prelim = false, dopre = false, didpre = false;
  // Settled at run time: set sizes, element positions, subset-map room,
  // coefficient sizes (the main program sets all four).
  bool runtsz = false, runtel = false, runtss = false, runtcs = false;
  // Unit of the Header Array file of strings typed at the terminal.
  std::int32_t rdtun = 0;
  bool echo1 = false;  // the report switch: statements say what they do
};
Dxinc1& dxinc1();

struct Dxinc5 {
  std::int32_t numin = 0;  // entries of the index-name table
  std::int32_t mmnin = 0;
  bool in_held = false;
  std::vector<std::string> innam;  // c12 index names (`allin`)
};
Dxinc5& dxinc5();

struct Dxcomp {
  std::int32_t mmncp = 0;
  std::int32_t numcp = 0;
  // Per complementarity (`mgalcp`): 11 integers and 2 reals (column per
  // complementarity), a 63-character text and two tolerances.
  bool cp_held = false;
  std::vector<std::int32_t> cpint;
  std::vector<float> cpreal;
  std::vector<std::string> cpchar;
  std::vector<float> cpeactol, cpbactol;
};
Dxcomp& dxcomp();

// Test aid: every record as at the start of the process.
void reset_engine_counts();

}  // namespace hv
