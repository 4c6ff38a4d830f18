// Components of a variable from its set, subset and element arguments.
#include "sim/clcmpa.h"

#include <array>

#include "core/callstack.h"
#include "core/errors.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "core/words.h"
#include "model/subset_relation.h"
#include "sys/switch_getters.h"

namespace hv {

namespace {

// Finds the component numbers of a variable that are selected by one set, subset or element per
// argument. `clcmpa` looks up the variable, checks each argument against the set required there
// and records the chain of subset mappings leading to it. It then runs through all index
// combinations: `clcma1` carries an index along its chain to a position in the required set, and
// `hvparg` turns the positions into one component number. The chains share the array `ssmaps`, and
// `smapsk` tells how many entries come before those of each argument.
constexpr std::int32_t kMaxArgs = 15;    // local argument tables
constexpr std::int32_t kLoopArgs = 7;    // arguments the component loops cover
constexpr std::int32_t kChainRoom = 200; // subset declarations of one call

std::size_t at(std::int32_t k) { return static_cast<std::size_t>(k - 1); }

// The `std::abort` keeps the promise of `[[noreturn]]` whatever `error_stop` does, so callers need
// no return after it.
[[noreturn]] void internal(const char* caller, std::string& errmes, std::string_view text) {
  tf_set_message(errmes, text);
  error_stop(caller, errmes, prog_err_id);
  std::abort();
}

}  // namespace

// Turns one position per argument into a single number counted from 1. With sizes 3 and 4 and
// positions 2 and 3, "f" gives 2 + 3*2 = 8 and "l" gives 3 + 4*1 = 7. The positions are not
// checked against the sizes.
void hvparg(std::string_view fastin, std::int32_t mmarg, std::int32_t narg, std::span<const std::int32_t> argsz,
            std::span<const std::int32_t> args, std::int32_t& position, std::string& errmes) {
  if (mmarg < narg) internal("HVPARG", errmes, "E-MMARG is not large enough");
  const bool first = fastin == "f";
  if (!first && fastin != "l") internal("HVPARG", errmes, "E-Unexpected FASTIN");
  if (narg > (first ? 10 : 7)) internal("HVPARG", errmes, "E-Not implemented");
  // A variable without arguments has a single component, number 1.
  if (narg <= 0) {
    position = 1;
    return;
  }
  // Horner's rule from the slowest index to the fastest.
  std::int64_t r = 0;
  if (first) {
    for (std::int32_t k = narg; k >= 2; --k) r = (args[at(k)] - 1) + static_cast<std::int64_t>(argsz[at(k)]) * r;
    position = static_cast<std::int32_t>(args[0] + static_cast<std::int64_t>(argsz[0]) * r);
  } else {
    for (std::int32_t k = 1; k <= narg - 1; ++k) r = (args[at(k)] - 1) + static_cast<std::int64_t>(argsz[at(k)]) * r;
    position = static_cast<std::int32_t>(args[at(narg)] + static_cast<std::int64_t>(argsz[at(narg)]) * r);
  }
}

// Maps index `indval` of argument `indno` to its position in the required set by following that
// argument's chain. The chain must be stored from the chosen set upwards, since each step takes
// the result of the step before.
void clcma1(std::int32_t indval, std::int32_t indno, const ArgSetTables& st, std::int32_t narg,
            std::span<const std::int32_t> arg, std::span<const std::int32_t> xarg,
            std::span<const std::int32_t> smapsk, std::int32_t nsmap, std::span<const std::int32_t> ssmaps,
            std::int32_t& xelt, std::string& errmes) {
  if (indno > narg) {
    xelt = 1;
    return;
  }
  // Here a negative `arg` marks an element, whereas `clcmpa` marks it with 0. A 0 must not get
  // this far, because `arg` is used below as a set number; `clcmpa` ensures this by calling only
  // for arguments with a `level` above 0.
  if (arg[at(indno)] < 0) {
    xelt = xarg[at(indno)];
    return;
  }
  const std::int32_t from = smapsk[at(indno)] + 1;
  // An argument's chain ends where the next one starts, and the last ends at `nsmap`. An empty
  // chain has `to` equal to `from` - 1 and returns `indval` unchanged.
  const std::int32_t to = indno < narg ? smapsk[at(indno + 1)] : nsmap;
  if (to < from - 1) internal("CLCMA1", errmes, "E-Bad LEVEL");
  xelt = indval;
  const bool intertemporal = st.sttp[at(arg[at(indno)])] == 'i';
  for (std::int32_t c = from; c <= to; ++c) {
    const std::int32_t d = ssmaps[at(c)];
    if (d < 1 || d > st.numss) internal("CLCMA1", errmes, intertemporal ? "E-Bad SSIOS POS" : "E-Bad POS1");
    if (intertemporal) {
      // A subset of an intertemporal set is a shift, so one offset per step replaces a table.
      xelt += st.ssios[at(d)];
      continue;
    }
    // With the table of this step starting at 11 and `xelt` 2, entry 12 holds the position in the
    // next larger set.
    const std::int32_t p = st.ssmpst[at(d)] + xelt - 1;
    if (p < 1 || p > st.nssmp) internal("CLCMA1", errmes, "E-Bad SSMP POS");
    xelt = st.ssmp[at(p)];
  }
}

void clcmpa(std::string_view vname, std::int32_t mmarg, std::int32_t narg, std::span<const std::int32_t> arg,
            std::span<const std::string> arge, const ArgSetTables& st, const ArgVarTables& vt, std::int32_t mmcomp,
            std::string_view dname, std::int32_t skcomp, std::span<std::int32_t> comps, std::int32_t& ncmp,
            bool levok, bool& argok, bool& isinc, std::string& errmes) {
  CallName cn("CLCMPA");
  if (narg > kMaxArgs) internal("CLCMPA", errmes, "E-XMMARG too small");
  if (mmarg > kMaxArgs) internal("CLCMPA", errmes, "E-XMMARG too small [2]");
  // Stays false on each path that refuses the user's choice, so a caller in recovery mode can
  // tell.
  argok = false;
  const std::string name(tf_trim(vname));

  // A fault in the user's choice: reported, then back in recovery mode.
  auto refuse = [&](const std::string& message) {
    hv_to_out('t', 0, message);
    bool rec = false;
    hvrec(rec, errmes);
    if (!rec) error_stop("CLCMPA", errmes, inp_non_recov_err_id);
  };

  bool found = false;
  std::int32_t v = 0;
  gicfd(name, vt.numvc, vt.vcnam, 1, vt.numvc, found, v, errmes);
  // The second list of names is tried only if the first fails, so a name found in both is taken
  // from the first.
  if (!found && levok) gicfd(name, vt.numvc, vt.cvclvn, 1, vt.numvc, found, v, errmes);
  if (!found) return refuse("\\\\n Unknown variable '" + name + "'.");
  if (narg != vt.vcnind[at(v)]) {
    return refuse("\\\\n Expected " + std::to_string(vt.vcnind[at(v)]) + " arguments for variable '" + name +
                  "', but found " + std::to_string(narg) + ".");
  }
  std::int32_t before = 0;  // argument sets of the variables before v
  for (std::int32_t i = 1; i < v; ++i) before += vt.vcnind[at(i)];

  std::array<std::int32_t, kMaxArgs> argsz{}, pos{}, level{}, smapsk{};
  std::array<std::int32_t, kChainRoom> ssmaps{};
  std::int32_t nsmap = 0;
  for (std::int32_t k = 1; k <= narg; ++k) {
    const std::int32_t s = vt.vcstn[at(before + k)];
    argsz[at(k)] = st.ssz[at(s)];
    // Recorded for elements as well, although they add no chain: `clcma1` reads the next
    // argument's value as the end of the current chain.
    smapsk[at(k)] = nsmap;
    const std::string argtext = "\\\\n Argument number " + std::to_string(k) + " of variable '" + name + "' is '";
    const std::string required = "'.\\\\n  This is not ";
    const std::string setname(tf_trim(st.stnam[at(s)]));
    if (arg[at(k)] == 0) {
      const std::string_view elt = tf_trim(arge[at(k)]);
      pos[at(k)] = 0;
      // The position found is already one in the required set, so an element needs no mapping and
      // its `level` stays 0. Upper and lower case are not told apart.
      for (std::int32_t e = 1; e <= st.ssz[at(s)]; ++e) {
        if (eq_ic(tf_trim(st.stel[at(st.elad[at(s)] + e - 1)]), elt)) {
          pos[at(k)] = e;
          break;
        }
      }
      if (pos[at(k)] == 0) {
        return refuse(argtext + "\"" + std::string(elt) + "\"" + required + "an element of the required set '" +
                      setname + "'.");
      }
      continue;
    }
    if (arg[at(k)] < 0) internal("CLCMPA", errmes, "E-Unexpected ARG value");
    bool answer = false;
    mqsmis(arg[at(k)], s, true, st.numss, st.ssltsn, st.ssbgsn, answer, level[at(k)], kChainRoom,
           "DSMAP declared in subroutine CLCMPA", nsmap, ssmaps, errmes);
    if (!answer) {
      return refuse(argtext + std::string(tf_trim(st.stnam[at(arg[at(k)])])) + required +
                    "a subset of the required set '" + setname + "'.");
    }
    // The next argument's mappings are placed after those just added.
    nsmap += level[at(k)];
  }
  // The tables above hold 15 arguments but the loops below cover 7, so this must come before the
  // arrays of that size are indexed.
  if (narg > kLoopArgs) internal("CLCMPA", errmes, "E-NARG too large");

  // Ranges of the loops: an element stands alone, a set runs over its own
  // elements.
  std::array<std::int32_t, kLoopArgs> lo{}, hi{}, idx{}, mapped{};
  // Unused loops run from 1 to 1, so they take part once and change nothing. With `narg` 0 this
  // leaves a single pass, which yields component 1.
  for (std::int32_t k = 1; k <= kLoopArgs; ++k) {
    const auto j = at(k);
    lo[j] = hi[j] = 1;
    if (k > narg) continue;
    if (arg[j] == 0) {
      lo[j] = hi[j] = pos[j];
    } else {
      hi[j] = st.ssz[at(arg[j])];
    }
  }
  ncmp = 0;
  for (std::int32_t k = 0; k < kLoopArgs; ++k) {
    if (lo[static_cast<std::size_t>(k)] > hi[static_cast<std::size_t>(k)]) {
      argok = true;
      isinc = true;
      return;  // an empty subset selects nothing
    }
  }
  idx = lo;
  for (;;) {
    for (std::int32_t k = 1; k <= narg; ++k) {
      const auto j = at(k);
      // Without mappings the index is itself the position in the required set.
      if (level[j] == 0) {
        mapped[j] = idx[j];
      } else {
        clcma1(idx[j], k, st, narg, arg, pos, smapsk, nsmap, ssmaps, mapped[j], errmes);
      }
    }
    std::int32_t c = 0;
    // The sizes are those of the required sets, not of the subsets chosen. For sizes 3 and 4,
    // element 2 with the whole second set gives components 2, 5, 8 and 11.
    hvparg("f", kMaxArgs, narg, argsz, mapped, c, errmes);
    ++ncmp;
    // The room is checked for each component before it is written.
    incpar(skcomp + ncmp, mmcomp, dname, errmes);
    comps[at(skcomp + ncmp)] = c;
    // Next index values, the first argument fastest.
    std::int32_t k = 0;
    // Counts like an odometer: an index at its end goes back to its start and the next one is
    // raised. When all seven are at their ends, `k` reaches `kLoopArgs` and the work is done.
    while (k < kLoopArgs && idx[static_cast<std::size_t>(k)] == hi[static_cast<std::size_t>(k)]) {
      idx[static_cast<std::size_t>(k)] = lo[static_cast<std::size_t>(k)];
      ++k;
    }
    if (k == kLoopArgs) break;
    ++idx[static_cast<std::size_t>(k)];
  }
  argok = true;
  // The order must be tested, because a subset may list its elements in another order than the
  // required set: positions 3 and then 1 give falling component numbers. A single component counts
  // as increasing.
  isinc = true;
  for (std::int32_t k = 2; k <= ncmp; ++k)
    if (comps[at(skcomp + k)] <= comps[at(skcomp + k - 1)]) isinc = false;
}

}  // namespace hv
