// Argument-set sizes of an object, and the argument sets and fixed
// elements of a READ, WRITE or DISPLAY statement.
#include "model/arg_set_lookups.h"

#include <algorithm>
#include <cstdlib>

#include "cmf/result_units.h"
#include "core/callstack.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "core/words.h"
#include "model/aux_file_checks.h"
#include "model/coef_tables.h"
#include "model/mqmgcom1.h"
#include "model/set_tables.h"

namespace hv {
namespace {

// Table numbers and positions count from 1, vectors from 0. n must be at least 1: a 0 would turn
// into a huge unsigned index.
std::size_t at(std::int32_t n) { return static_cast<std::size_t>(n - 1); }

// The abort after error_stop keeps the noreturn promise, so callers need no return value after a
// stop.
[[noreturn]] void stop_with(std::string_view routine, std::string& errmes, std::string_view text) {
  tf_set_message(errmes, text);
  error_stop(routine, errmes, prog_err_id);
  std::abort();
}

// Number of arguments and the position before the first argument set of
// object `no` in its list (CSSTN or VCSTN); unknown kinds and numbers stop.
struct ArgList {
  // Unclamped count from the table; each caller limits it to the length of its own result array.
  std::int32_t nind = 0;
  // Argument k (from 1) is (*sets)[base + k - 1]. With a start position of 5, base is 4 and three
  // arguments lie at indices 4, 5 and 6.
  std::int32_t base = 0;
  // Not owned: points into the shared tables of mqmgcom1(), so it must not outlive a resize or
  // reload of them.
  const std::vector<std::int32_t>* sets = nullptr;
};

// With checkrange false the caller vouches for `no`, which then indexes the tables directly; an
// unknown csvctp stops either way.
ArgList arg_list(std::string_view routine, std::string_view csvctp, std::int32_t no, bool checkrange,
                 std::string& errmes) {
  const Mqmgcom1& m = mqmgcom1();
  if (csvctp == "cs") {
    if (checkrange && (no < 1 || no > m.numcs)) stop_with(routine, errmes, "E-CSVCNO out of range (cs)");
    return {m.csnind[at(no)], m.csstnp[at(no)] - 1, &m.csstn};
  }
  if (csvctp == "vc") {
    if (checkrange && (no < 1 || no > m.numvc)) stop_with(routine, errmes, "E-CSVCNO out of range (vc)");
    return {m.vcnind[at(no)], m.vcstnp[at(no)] - 1, &m.vcstn};
  }
  stop_with(routine, errmes, "E-Unexpected CSVCTP: " + std::string(csvctp));
}

}  // namespace

// Looks up the object's slice of the set list, then replaces each set number by that set's size.
// Sets of 4, 2 and 5 elements give 4, 2, 5 and twelve ones.
void getsizesarray(std::string_view csvctp, std::int32_t csvcno, std::array<std::int32_t, 15>& sizesarray,
                   std::string& errmes) {
  static constexpr char kName[] = "GetSizesArray";
  CallName cn(kName);
  const ArgList a = arg_list(kName, csvctp, csvcno, true, errmes);
  const Mqmgcom1& m = mqmgcom1();
  // Filling with 1 first makes the product of all 15 entries the number of components, also for an
  // object without arguments.
  sizesarray.fill(1);
  const std::int32_t n = std::clamp(a.nind, 0, 15);
  for (std::int32_t k = 0; k < n; ++k)
    sizesarray[static_cast<std::size_t>(k)] = m.ssz[at((*a.sets)[static_cast<std::size_t>(a.base + k)])];
}

// Works in two passes: the first decodes each argument into a set and element as the statement
// gives them, the second re-expresses fixed elements in the array's own argument sets by looking
// up their names.
void getrwdseteltargno(std::string_view actp, std::string_view csvctp, std::int32_t thistableno,
                       std::array<std::int32_t, 7>& argsetno, std::array<std::int32_t, 7>& argeltno,
                       std::string& errmes) {
  static constexpr char kName[] = "GetRWDSetEltArgNo";
  CallName cn(kName);
  const Mqmgcom1& m = mqmgcom1();
  const Dxinc3& d3 = dxinc3();
  const std::vector<std::int32_t>* args = nullptr;
  const std::vector<std::int32_t>* eltisin = nullptr;
  std::int32_t capacity = 0;
  std::int32_t object = 0;
  // The three kinds keep the same layout in separate tables; capacity must belong to the chosen
  // table, since at7 uses it to find the entry.
  if (actp == "rd") {
    object = m.rdcsn[at(thistableno)];
    args = &m.rdarg;
    eltisin = &m.rdseteltisin;
    capacity = m.mmnrd;
  } else if (actp == "wr") {
    object = m.wrcsn[at(thistableno)];
    args = &m.wrarg;
    eltisin = &m.wrseteltisin;
    capacity = m.mmnwr;
  } else if (actp == "ds") {
    object = m.dscsn[at(thistableno)];
    args = &m.dsarg;
    eltisin = &m.dsseteltisin;
    capacity = m.mmnds;
  } else {
    stop_with(kName, errmes, "E-Unexpected ACTP: " + std::string(actp));
  }
  // DISPLAY statements store a variable as its negated number, so -3 means variable 3.
  if (csvctp == "vc" && actp == "ds") object = -object;
  const ArgList a = arg_list(kName, csvctp, object, false, errmes);
  // Statements carry at most 7 arguments.
  const std::int32_t n = std::clamp(a.nind, 0, 7);
  for (std::int32_t i = 1; i <= n; ++i) {
    const std::int32_t code = (*args)[at7(capacity, thistableno, i)];
    const std::int32_t in = (*eltisin)[at7(capacity, thistableno, i)];
    std::int32_t& setno = argsetno[at(i)];
    std::int32_t& eltno = argeltno[at(i)];
    // An argument within the coefficient's count is a set or an element:
    // a 0 there is damage to the Table file's argument pattern.
    if (code == 0) {
      const std::string header = actp == "rd" ? "RDAG" : actp == "wr" ? "WRAG" : "DSAG";
      aux_corrupt(mgun1().axtun, "header \"" + header + "\" row " + std::to_string(thistableno) + " argument " +
                                     std::to_string(i) + " is 0, not a set or an element");
    }
    // Outside WRITE a positive code is a whole set and a negative one an element of set `in`: code
    // -2 with `in` COM is element 2 of COM.
    if (actp != "wr") {
      setno = code > 0 ? code : in;
      eltno = code > 0 ? 0 : -code;
    } else if (code < 0) {
      setno = in;
      eltno = -code;
    } else if (code == 0) {
      hv_to_out('t', 0, "ArgEltNo(", std::to_string(i), ")=", "0");
      stop_with(kName, errmes, "E-Expect ArgEltNo positive here wr");
    } else if (in < 0) {
      stop_with(kName, errmes, "E-Expect wrSetEltIsIn to be non-negative");
    } else if (in == 0) {
      // A positive WRITE code with no set beside it is a set number, and the argument runs over
      // all of it.
      setno = code;
      eltno = 0;
    } else {
      // Fixed at the element that loop number `code` has reached.
      setno = in;
      // The result depends on the loop's state at the time of the call: code 1 while loop 1 stands
      // at 3 gives element 3 of set `in`.
      eltno = m.loopigarray[at(code)].loopvalue;
    }
  }
  // The arrays belong to the caller and may still hold an earlier statement's longer argument
  // list.
  for (std::int32_t i = n + 1; i <= 7; ++i) argsetno[at(i)] = argeltno[at(i)] = 0;
  // Needs the first pass finished. Arguments over a whole set keep the set number that the
  // statement gave.
  for (std::int32_t j = 1; j <= n; ++j) {
    if (argeltno[at(j)] <= 0) continue;
    // stadd is the position of a set's first name in stel: with stadd 7, element 2 has its name at
    // position 8.
    const std::string& name = d3.stel[at(m.stadd[at(argsetno[at(j)])] + argeltno[at(j)] - 1)];
    const std::int32_t own = (*a.sets)[static_cast<std::size_t>(a.base + j - 1)];
    bool found = false;
    std::int32_t pos = 0;
    // Searches only the names of the array's own set. The match ignores case, so "usa" from REG
    // finds "USA" in BIG.
    gicfd(tf_trim(name), d3.mmel, d3.stel, m.stadd[at(own)], m.ssz[at(own)], found, pos, errmes);
    if (!found)
      stop_with(kName, errmes, "E-Element " + tf_fit(name, 12) + " not found in " + tf_fit(m.stnam[at(own)], 12));
    if (own != argsetno[at(j)]) {
      argsetno[at(j)] = own;
      // pos counts through the whole name table; with the own set starting at 7, a find at 8
      // becomes element 2.
      argeltno[at(j)] = pos - m.stadd[at(own)] + 1;
    }
  }
}

}  // namespace hv
