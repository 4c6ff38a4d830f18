// Shape of the condensed system and the start values of a simulation.
#include "sim/condensed_sizes.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "core/errors.h"
#include "core/numtext.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "model/array_sizes.h"
#include "model/mgbas1.h"
#include "model/var_values_store.h"

namespace hv {
namespace {

// Works out the shape of the condensed system from tables of status letters, then lists its
// variables, loads their start values and finds the last statement that writes a new file.
// `mgpreq` chains the first steps: block sizes, then offsets built from those sizes, then the
// check of the totals against their limits. The other routines take the sizes as given or look
// them up. Variables are walked in table order with running counters, so lists, flags and
// positions line up with each other by order alone.
auto at(std::int32_t i) { return static_cast<std::size_t>(i - 1); }

[[noreturn]] void stop(std::string_view routine, std::string& errmes, std::string_view text, std::int32_t cls) {
  stop_as(routine, errmes, text, cls);
}

// Case matters: 'B' does not match here, and `mgetsp` handles it separately because it takes room
// but has no solution values.
bool cb(char st) { return st == 'c' || st == 'b'; }

// Column (row) offsets of the "c" blocks and their total.
void offsets(std::int32_t num, std::span<const std::int32_t> size, std::span<const char> stat,
             std::span<std::int32_t> before, std::int32_t& total) {
  total = 0;
  for (std::int32_t i = 1; i <= num; ++i) {
    // Stored before the size is added, so it is the count of columns ahead of the block. Blocks
    // that are not 'c' get an offset too but add nothing: sizes 2, 3, 4 with letters c, b, c give
    // 0, 2, 2 and a total of 6.
    before[at(i)] = total;
    if (stat[at(i)] == 'c') total += size[at(i)];
  }
}

// The start of a variable in the work arrays must be where the variables
// before it end.
void check_start(std::int32_t start, std::int32_t p, std::string& errmes) {
  if (start != p) stop("MGETSP", errmes, "E-VCWKST/SimResStart problem", prog_err_id);
}

}  // namespace

void mgobsz(std::int32_t /*mmnob*/, std::int32_t numob, std::span<const std::int32_t> obnind,
            std::int32_t /*dobstn*/, std::span<const std::int32_t> obstn, std::span<const char> obinch,
            std::int32_t /*mmnst*/, std::span<const std::int32_t> stsz, std::span<std::int32_t> obsz,
            std::string& errmes) {
  std::int32_t next = 1;  // first argument set of object i in `obstn`
  for (std::int32_t i = 1; i <= numob; ++i) {
    const std::int32_t nind = obnind[at(i)];
    const char inch = obinch[at(i)];
    if (inch == 'y') {
      // Starting from 1 gives an object without arguments one component; sets of 2 and 3 give 6.
      std::int32_t size = 1;
      for (std::int32_t k = 0; k < nind; ++k) size *= stsz[at(obstn[at(next + k)])];
      obsz[at(i)] = size;
    } else if (inch == 'n') {
      obsz[at(i)] = 0;
    } else {
      stop("MGOBSZ", errmes, "E-Unexpected OBINCH", prog_err_id);
    }
    // Excluded objects must advance this too, since their argument sets still occupy `obstn`;
    // otherwise the objects after them would read the wrong sets.
    next += nind;
  }
}

void mgrcbf(std::int32_t numvc, std::span<const std::int32_t> ncp, std::span<const char> vcstat, std::int32_t numeq,
            std::span<const std::int32_t> neq, std::span<const char> eqstat, std::span<std::int32_t> colbf,
            std::span<std::int32_t> rowbf, std::int32_t& totcol, std::int32_t& totrow, std::string& errmes) {
  // Looks at the letter only when there is exactly one variable. A longer table without any 'c'
  // passes and ends with a total of 0.
  if (numvc == 1 && vcstat[0] != 'c') stop("MGRCBF", errmes, "E-No vectors in condensed system", prog_err_id);
  if (numeq == 1 && eqstat[0] != 'c') stop("MGRCBF", errmes, "E-No equations in condensed system", prog_err_id);
  offsets(numvc, ncp, vcstat, colbf, totcol);
  offsets(numeq, neq, eqstat, rowbf, totrow);
}

void mgpreq(std::int32_t numvc, std::span<const std::int32_t> vcnind, std::span<const char> vcpgch,
            std::span<std::int32_t> ncp, std::span<const char> vcstat, std::int32_t dvcstn,
            std::span<const std::int32_t> vcstn, std::int32_t numeq, std::span<const std::int32_t> eqnind,
            std::span<const char> eqpgch, std::span<std::int32_t> neq, std::span<const char> eqstat,
            std::int32_t deqstn, std::span<const std::int32_t> eqstn, std::int32_t mmnst,
            std::span<const std::int32_t> ssz, std::int32_t mmncol, std::int32_t mmnrow, std::span<std::int32_t> colbf,
            std::int32_t& totcol, std::span<std::int32_t> rowbf, std::int32_t& totrow, std::string& errmes) {
  // Sizes must be filled before the offsets are summed. An excluded block has size 0, so it takes
  // no columns even when its status is 'c'.
  mgobsz(numvc, numvc, vcnind, dvcstn, vcstn, vcpgch, mmnst, ssz, ncp, errmes);
  mgobsz(numeq, numeq, eqnind, deqstn, eqstn, eqpgch, mmnst, ssz, neq, errmes);
  mgrcbf(numvc, ncp, vcstat, numeq, neq, eqstat, colbf, rowbf, totcol, totrow, errmes);
  // Rows are checked before columns, so when both totals are over their limits the message names
  // MMNROW.
  incpar(totrow, mmnrow, "MMNROW", errmes);
  incpar(totcol, mmncol, "MMNCOL", errmes);
}

void mgcvc(std::string_view action, std::int32_t numvc, std::span<const std::string> vcnam,
           std::span<const std::int32_t> ncp, std::span<const char> vcstat, std::int32_t numcvc,
           std::span<std::string> cvcnam, std::span<std::int32_t> cvcncp, std::string& errmes) {
  if (action != "c" && action != "b") stop("MGCVC", errmes, "E-Unexpected ACTION", prog_err_id);
  const bool backsolved_too = action == "b";
  std::int32_t k = 0;
  for (std::int32_t i = 1; i <= numvc; ++i) {
    const char st = vcstat[at(i)];
    if (!(st == 'c' || (backsolved_too && st == 'b'))) continue;
    ++k;
    // The lists hold the expected count; a longer selection is caught below
    // before it can write past them.
    if (k <= numcvc && at(k) < cvcnam.size() && at(k) < cvcncp.size()) {
      tf_assign(cvcnam[at(k)], vcnam[at(i)]);
      cvcncp[at(k)] = ncp[at(i)];
    }
  }
  // `k` goes on counting after the lists are full, so this catches a selection that is too long as
  // well as one that is too short.
  if (k != numcvc) {
    dcdev("E 1 100", errmes);
    error_stop("MGCVC", errmes, prog_err_id);
    // Keeps control from going back to the caller with a partly filled list, should the call above
    // return.
    std::abort();
  }
}

void mglevc(std::int32_t /*mmnvc*/, std::int32_t numvc, std::span<const char> vcstat, std::span<const std::int32_t> ncp,
            std::span<const std::int32_t> vclev, std::int32_t /*mmnbvc*/, std::int32_t numbvc,
            std::span<char> vclvc1, std::int32_t& tlval, std::string& errmes) {
  std::int32_t kbvc = 0;
  tlval = 0;
  for (std::int32_t i = 1; i <= numvc; ++i) {
    if (!cb(vcstat[at(i)])) continue;
    ++kbvc;
    // Tested before the write, so a surplus variable stops the run instead of running past the
    // flags.
    if (kbvc > numbvc || at(kbvc) >= vclvc1.size()) stop("MGLEVC", errmes, "E-Unexpected KBVC", prog_err_id);
    const bool lev = vclev[at(i)] != 0;
    // Indexed by position among the 'c' and 'b' variables, not by variable number, which matches
    // the order of the list that `mgcvc` makes for "b".
    vclvc1[at(kbvc)] = lev ? 'y' : 'n';
    // Adds components, not variables: one levels variable of 2 components contributes 2.
    if (lev) tlval += ncp[at(i)];
  }
  if (kbvc != numbvc) stop("MGLEVC", errmes, "E-Unexpected KBVC", prog_err_id);
}

void mgetsp(std::int32_t /*mmnvc*/, std::int32_t numvc, std::span<const char> vcstat,
            std::span<const std::int32_t> vcwkst, std::int32_t mbncol, std::span<const float> endsol,
            std::int32_t /*dsmres*/, std::span<float> simres, std::string& errmes) {
  const bool generated = mgbas1().ismgprog;
  std::int32_t p = 1;  // next position in the work arrays
  std::int32_t q = 1;  // next value of the end-of-step solution
  for (std::int32_t i = 1; i <= numvc; ++i) {
    const char st = vcstat[at(i)];
    // Other letters have no room in the work arrays, so their `vcwkst` entry is not even checked.
    if (!cb(st) && st != 'B') continue;
    const std::int32_t n = mgcvsiz("vc", i, errmes);
    check_start(vcwkst[at(i)], p, errmes);
    if (cb(st)) {
      if (generated) {
        mg1datcv("mg", "vc", i, mbncol, endsol, q, 0, {}, 1, errmes);
      } else {
        std::copy_n(endsol.begin() + at(q), n, simres.begin() + at(p));
      }
      // Only 'c' and 'b' variables use up solution values, while `p` also moves for 'B'. With
      // sizes 2 (c), 3 (B) and 1 (b), the last variable reads solution value 3 and goes to work
      // position 6.
      q += n;
    } else if (!generated) {
      std::fill_n(simres.begin() + at(p), n, 0.0f);
    }
    p += n;
  }
}

void mglssw(std::int32_t /*mmnig*/, std::int32_t numig, std::span<const std::string> igtp,
            std::span<const char> igvodurar, std::int32_t numigo, std::int32_t /*mmnwr*/,
            std::span<const std::int32_t> wrfln, bool /*dowr*/, std::int32_t /*mmnfl*/,
            std::span<const std::string> fltyp, std::span<const char> /*flfm*/, bool isfnlv,
            std::string& shactp, std::int32_t& shacno, std::int32_t& noxssw, std::string& /*errmes*/) {
  const auto is_write = [&](std::int32_t j) { return igtp[at(j)].starts_with("wr"); };
  // Write statements among 1..j, counted once for all j.
  std::vector<std::int32_t> writes_upto(static_cast<std::size_t>(std::max(numig, 0)) + 1, 0);
  // `wrfln` has one entry for each write statement, not for each statement, so the running count
  // gives the index. Types wr, rd, wr give counts 1, 1, 2, and statement 3 uses entry 2.
  for (std::int32_t j = 1; j <= numig; ++j) writes_upto[static_cast<std::size_t>(j)] = writes_upto[at(j)] + (is_write(j) ? 1 : 0);
  const auto qualifies = [&](std::int32_t j) {
    // The write test must come before the lookup: ahead of the first write the count is 0, which
    // is no valid 1-based index.
    if (igvodurar[at(j)] != 'n' || !is_write(j)) return false;
    const std::int32_t f = wrfln[at(writes_upto[static_cast<std::size_t>(j)])];
    // -1 marks a write without a file and has to be ruled out before it is used as an index into
    // `fltyp`.
    return f != -1 && fltyp[at(f)].starts_with("new");
  };
  tf_assign(shactp, "1");
  shacno = 0;
  // Searches all statements from the end, so the latest one wins; if none qualifies, the "1" and 0
  // set above remain.
  for (std::int32_t j = numig; j >= 1; --j) {
    if (!qualifies(j)) continue;
    tf_assign(shactp, "wr");
    shacno = j;
    break;
  }
  for (std::int32_t j = numig; j >= numigo + 1; --j) {
    if (!qualifies(j)) continue;
    tf_assign(shactp, "wr");
    shacno = j;
    noxssw = 0;
    // Returning here skips the final-levels case below, so a qualifying statement after the first
    // `numigo` keeps its "wr" even when `isfnlv` is set.
    return;
  }
  noxssw = 1;
  // Replaces even a "wr" found among the first `numigo` statements. The count becomes one past the
  // last statement, for instance 5 when `numig` is 4.
  if (isfnlv) {
    tf_assign(shactp, "eu");
    shacno = numig + 1;
  }
}

}  // namespace hv
