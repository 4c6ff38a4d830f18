// The expression walker (`mqrwov2`): re-reads the token stream of one
// formula, update, equation, submatrix or backsolve statement and rebuilds
// it on the expression stacks under the precedence rule, reducing each
// operator through the handlers of model/expr_reduce.h. It can stop at the
// operation where an arithmetic error occurred (the occurrence counts of
// `aritherror`), and, for the compiler's entry `mqrwovc`, check that every
// argument of every reference lies in the set its declaration expects.
//
// The stream lies in VESK (unit 0) or in a token scratch file; the walker
// reads it from a copy taken at the start, so that the rebuilt cells can be
// written from VESK(VESKIP+1) on whatever the overlap.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace hv {

// The model tables a walk reads (1-based by object number: entry n is
// element n - 1). The argument checks also need the fields after `stnam`.
struct WalkTables {
  std::int32_t mmncs = 0, mmnvc = 0, mmnst = 0, numst = 0;
  std::span<const std::int32_t> csnind;
  std::span<const char> cstp;
  std::span<const std::int32_t> vcnind;
  std::span<const char> stelst;
  std::span<const std::int32_t> stszub;
  std::span<const std::string> stnam;
  // For the argument checks.
  std::int32_t numvc = 0, numss = 0;
  std::span<const std::int32_t> csstnp, csstn, vcstnp, vcstn, csmpdm, csmpcd, ssltsn, ssbgsn;
  std::span<const char> sttp;
  std::span<const std::string> stistm, csnam, vcnam, innam;
  std::span<const char> igvodurar;
  // Tables for printing the current token in a diagnostic; the model's own
  // when none.
  const struct RenderTables* render = nullptr;
};

struct WalkArgs {
  std::string caller = "mgdx";          // "merqo" or "mgdx"
  std::int32_t igno = 0;
  std::string igtype = "fm";            // "eq", "ud", "fm", "bs", "sm"
  std::int32_t rdunit = 0;
  bool checkargsasexpected = false;
  std::string checkfixaction = "check"; // "check" or "fix"
  std::int32_t rdst = 1, rdend = 0;
  std::string_view vkeep;               // keep code per variable, "k" or "o"
  bool dzfat = false;
  std::int32_t veskip = 0;
  std::int32_t inskip = 0;
  bool useintvt = false;
  bool findaritherrorexp = false;
  std::string aritherrortype = " ";
  std::int32_t errordivno = 0, errorpowerno = 0, errorlog10no = 0, errorlogeno = 0, errorsqrtno = 0,
               errorlognormalno = 0, errorcumlognormalno = 0;
  // Mapping-use records: false in the compiler; true in a running program,
  // with the program's kind.
  bool doingcode = false, mgprog = false, dorpax = false;
};

struct WalkResult {
  bool isdvbz = false;
  std::int32_t anxst = 0, anxend = 0, nquant = 0;
  bool errorfound = false;
  std::int32_t errorexpend = 0, lenerrorexp1 = 0, lenerrorexp2 = 0;
};

// Every failure stops the run with routine name "MQRWOV2" (or the
// handler's), except in a walk that locates an arithmetic error: there the
// walk returns false with the failure's "E-" text in `errmes` and the
// stacks as they were at the failure.
bool mqrwov2(const WalkArgs& a, const WalkTables& t, WalkResult& r, std::string& errmes);

// The compiler's entry: statement type from the statement table, every
// variable kept, argument checks on, action "check", the tables of the
// model description; the results are dropped.
void mqrwovc(std::int32_t igno, std::int32_t rdunit, std::int32_t rdst, std::int32_t rdend, std::int32_t veskip,
             std::int32_t inskip, std::string& errmes);

// The walk tables of the model description records.
WalkTables walk_tables_of_model();

}  // namespace hv
