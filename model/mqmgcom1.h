// The model description tables (`mqmgcom1`): one process-wide record. Of
// its families this holds the logical files with their name table (the
// columns of `LogicalFiles`, sys/run_files.h), the counts that the
// Auxiliary Statement head gives, the statement groups with their
// coefficient lists, and the loop records of the statement groups.
//
// Per-object arrays are 1-based by object number: entry n is element n - 1
// of its vector; each family's arrays all have its capacity (`mm...`).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "sys/run_files.h"

namespace hv {

// One loop mark of the statement groups (`tploopig`).
struct Tploopig {
  std::int32_t igno = 0;
  char beginendtype = '\0';  // 'b' begin, 'e' end
  std::int32_t indexnumber = 0;
  std::int32_t setnumber = 0;
  std::int32_t matchingigno = 0;
  std::int32_t loopvalue = 0;
  std::string loopname = std::string(32, ' ');
  std::int32_t looplevel = 0;
  std::int32_t switch_axsun = 0;  // unit of the statements after the mark
  bool echostatus = false;
};

inline constexpr std::size_t kLoopIgArray = 600;
inline constexpr std::size_t kLoopIgStack = 500;

struct Mqmgcom1 : LogicalFiles {
  // ---- counts of model objects (Auxiliary Statement head) ----
  std::int32_t numds = 0, numwr = 0, numtr = 0;
  std::int32_t numst = 0, numss = 0, numcs = 0, numvc = 0, numeq = 0;
  std::int32_t numrd = 0, numfm = 0;
  std::int32_t nvcstn = 0, neqstn = 0, ncsstn = 0;
  std::int32_t tcsmvc = 0;
  std::int32_t topeqoccinfo = 0, topvcoccinfo = 0;
  std::int32_t mxdxstr = 0;

  // ---- statement groups ----
  std::int32_t numig = 0;  // groups in use
  std::int32_t mmnig = 0;  // capacity of every per-group array
  bool ig_held = false;    // the program-side group arrays are held
  std::vector<std::string> igtp;    // c2 kind
  std::vector<std::int32_t> igtbn;  // number within the table of its kind
  std::vector<std::int32_t> iglno, igcno;
  std::vector<std::int32_t> ncsrig;
  std::vector<char> igvodurar;      // 'y' / 'n'
  std::vector<char> doig;           // to-do flag of the current pass
  std::vector<bool> igdone;
  // compiler-side group arrays
  bool igc_held = false;
  std::vector<std::int32_t> igsc, igec, igendlno, igendcno, igslineqn, igelineqn;
  std::vector<char> igsyer, igsmer, igiskw;

  // ---- coefficient lists of the groups ----
  std::int32_t tcsrig = 0;  // entries in use
  std::int32_t dcsrig = 0;  // capacity
  bool csrig_held = false;
  std::vector<std::int32_t> csrig;

  // ---- loop records ----
  std::int32_t numloopig = 0;
  std::int32_t toploopigstack = 0;
  std::array<Tploopig, kLoopIgArray> loopigarray{};
  std::array<Tploopig, kLoopIgStack> loopigstack{};
};

Mqmgcom1& mqmgcom1();

// Test aid: the record as at the start of the process.
void reset_mqmgcom1();

}  // namespace hv
