// The LU decomposition of a pass: LU file, PWK file or a fresh analysis and
// factorisation, and the HVLU tuning runs.
#include "sim/pass_lu.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <new>
#include <optional>
#include <vector>

#include "core/arith.h"
#include "core/output.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/str.h"
#include "har/array_view.h"
#include "har/blocked_1d.h"
#include "har/header_index.h"
#include "har/hvflwt.h"
#include "har/sequential_headers.h"
#include "help/manual_refs.h"
#include "sim/hvlu_analyse.h"
#include "sim/lu_file.h"
#include "sim/mgmnz.h"
#include "sim/mgtmem.h"
#include "sim/sim_sizes.h"
#include "sim/su24b.h"
#include "sim/wkiflg.h"
#include "sys/clock.h"
#include "sys/close.h"
#include "sys/fileio.h"
#include "sys/inquire.h"
#include "sys/platform_params.h"

namespace hv {

namespace {

// Gets the LU factors for a pass from an LU file, from the PWK file or by a fresh analysis and
// factorisation, and leaves them in the shared workspaces of mgmnz() with ikeep1, lhsnz and the
// scale factors in PassLu. A fresh factorisation may be written to the PWK file or to a new LU
// file, and lu_from_pwk depends on the exact record order of write_pwk. The scaling must be
// settled before lu_from_file, which stops if the file disagrees. Failures either stop the run or
// return false.
constexpr std::string_view kRoutine = "MGSIM_HV";

PassLuState g_state;

[[noreturn]] void stop(std::string_view text, std::int32_t id) {
  // The abort keeps the noreturn promise should error_stop ever come back.
  error_stop(kRoutine, text, id);
  std::abort();
}

void stop_on_e(std::string& errmes) {
  if (!errmes.empty() && errmes[0] == 'E') stop(errmes, user_err_id);
}

// Right-justified in 12 columns, so 1.5 becomes eight blanks and "1.50".
std::string f12_2(float t) {
  char b[32];
  std::snprintf(b, sizeof b, "%12.2f", static_cast<double>(t));
  return b;
}

// Keeps the readings taken by start and leaves them alone in report, so one clock can be reported
// more than once: factorize_matrix uses the same one for the analysis and for the whole
// decomposition.
struct Clock {
  float cpu = 0.0f;
  std::int32_t y = 0, d = 0, s = 0;
  void start(std::string& errmes) {
    hvcpu(cpu, errmes);
    hvielaps(y, d, s, errmes);
  }
  // The CPU line and the elapsed-time line since the start.
  void report(bool rcpu, std::string_view cpu_head, std::string_view cpu_tail, std::string_view elapsed,
              std::string& errmes) const {
    float now = 0.0f;
    hvcpu(now, errmes);
    if (!rcpu) return;
    hv_to_out('t', 0, cpu_head, f12_2(now - cpu), cpu_tail);
    hvrelaps(elapsed, " ", " ", " ", y, d, s, errmes);
  }
};

std::int32_t mmrl(std::string_view key, std::string& errmes) {
  std::int32_t v = 0;
  hvbnf1(key, v, errmes);
  return v;
}

// A record of 4 characters on the PWK file.
void write_tag(std::int32_t unit, std::string_view tag) {
  const int ios = fio::write_record(unit, tag);
  if (ios != 0) {
    error_stop(kRoutine, "E--WRITE ERROR", write_err_id, ios, unit);
    std::abort();
  }
}

std::string read_tag(std::int32_t unit) {
  std::string rec;
  const int ios = fio::read_record(unit, rec);
  if (ios < 0) {
    error_stop(kRoutine, "E--END OF FILE DURING READ", end_in_read_err_id, std::nullopt, unit);
    std::abort();
  }
  if (ios > 0) {
    error_stop(kRoutine, "E--READ ERROR", read_err_id, ios, unit);
    std::abort();
  }
  // Padding or cutting to 4 characters lets callers compare with a tag directly, even if the
  // record was shorter or longer.
  rec.resize(4, ' ');
  return rec.substr(0, 4);
}

// Number of KEEP entries of an SU24 decomposition of order n.
std::int32_t nkeep1(const PassLu& p) {
  // The zero-based entry 6n + 4 of ikeep1 holds the number of diagonal blocks, so ikeep1 must be
  // filled before this is called. For n = 100 and 5 blocks the length is 602 + 15 = 617.
  return 6 * p.totrow + 2 + 3 * p.ikeep1[static_cast<std::size_t>(6 * p.totrow + 4)];
}

// `print_identified_lindep`: the one set of dependent columns (rows when
// the transpose was decomposed) that the analysis found.
void print_identified_lindep(const PassLu& p, const lu::LuArray<std::int32_t>& lindepj) {
  hv_to_out('t', 0, "\\\\n A singluarity has been detected during analysis stage \\\\n");
  const bool rows = p.ludecomposetranspose;
  if (!rows) {
    hv_to_out('t', 0, "\\\\n To help with debugging, one set of linear dependent variables has been identified");
    hv_to_out('t', 0, " If you are interested in linear dependent Equations solve with 'LU decompose transpose=yes;'\\\\n");
    hv_to_out('t', 0, " The set of linear dependent variables is:\\\\n");
  } else {
    hv_to_out('t', 0, "\\\\n To help with debugging, one set of linear dependent equations has been identified");
    hv_to_out('t', 0, " If you are interested in linear dependent variables solve with 'LU decompose transpose=no;'\\\\n");
    hv_to_out('t', 0, " The set of linear dependent equations is:\\\\n");
  }
  // In the transposed matrix the columns are the equations, so the labels come from the rows. If
  // no label function was given, each entry prints as an empty name.
  const auto& text = rows ? p.row_text : p.column_text;
  for (std::int32_t k = 0; k < lindepj.size(); ++k) {
    std::string t = text ? text(lindepj.data()[k]) : std::string();
    while (!t.empty() && t.back() == ' ') t.pop_back();
    hv_to_out('t', 0, "   ", t);
  }
}

// The PWK file after a fresh decomposition at a subinterval's first pass.
void write_pwk(PassLu& p, std::string& errmes) {
  Mgmnz& z = mgmnz();
  // The fourth entry of info is the number of entries in the factors. It sets the length of both
  // the row index record and the coefficient record.
  const std::int32_t u = p.pwkun, n4 = (*p.info)[3];
  const std::int32_t mmi = mmrl("mmrli", errmes), mmr = mmrl("mmrlr", errmes);
  hvrew(u, errmes);
  write_tag(u, "PIV1");
  write_tag(u, "SU24");
  wr1i1b(u, z.mmnz, array_view<const std::int32_t>(z.eqrow.data(), z.mmnz), 1, n4, mmi, "    ", errmes);
  wr1i1b(u, z.mmnz2, array_view<const std::int32_t>(z.eqcol.data(), z.mmnz2), 1, p.lhsnz, mmi, "    ", errmes);
  // Checked before the IKP1 record, because nkeep1 takes that record's length from this same
  // entry, and there cannot be more diagonal blocks than rows.
  if (p.ikeep1[static_cast<std::size_t>(6 * p.totrow + 4)] > p.totrow) stop("E-NumDiagBlocks problem", prog_err_id);
  write_tag(u, "IKP1");
  const auto dk = static_cast<std::int32_t>(p.ikeep1.size());
  wr1i1b(u, dk, array_view<const std::int32_t>(p.ikeep1.data(), dk), 1, nkeep1(p), mmi, "    ", errmes);
  wr1r1b(u, z.mmnz1, array_view<const float>(z.eqcoef.data(), z.mmnz1), 1, n4, mmr, "    ", errmes);
  // The two scale records exist only when scaling is on, so the reader must run with the same
  // scaleq or it would look for records that are not there.
  if (p.scaleq) {
    const auto ds = static_cast<std::int32_t>(p.rscal.size());
    wr1r1b(u, ds, array_view<const float>(p.rscal.data(), ds), 1, p.totrow, mmr, "    ", errmes);
    wr1r1b(u, ds, array_view<const float>(p.cscal.data(), ds), 1, p.totrow, mmr, "    ", errmes);
  }
  write_tag(u, "LH2 ");
  // The file now ends at the LH2 tag with no data behind it, and the flag is cleared to match.
  g_state.piv2lh2valid = false;
  stop_on_e(errmes);
}

// A new LU file from the fresh decomposition.
void write_new_lu(PassLu& p, std::string& errmes) {
  Mgmnz& z = mgmnz();
  const std::int32_t idisp[2] = {0, (*p.info)[3]};
  wkwlu(p.saveun, true, p.usu12, p.totrow, idisp, z.mmnz1,
        std::span<const float>(z.eqcoef.data(), static_cast<std::size_t>(z.mmnz1)), z.mmnz2,
        std::span<const std::int32_t>(z.eqcol.data(), static_cast<std::size_t>(z.mmnz2)), z.mmnz,
        std::span<const std::int32_t>(z.eqrow.data(), static_cast<std::size_t>(z.mmnz)), p.totrow, p.ikeep1,
        p.scaleq, static_cast<std::int32_t>(p.rscal.size()), p.rscal, p.cscal, errmes);
  stop_on_e(errmes);
  hviefn(0, p.saveun, " New LU file is", errmes);
  clseq(p.saveun, "keep", errmes);
  // Cleared so that a later factorisation does not write the file again.
  p.savelu = false;
}

// Whether the caller has the error codes of the analysis and the
// factorisation explained (and the run stopped on an error).
bool interprets(std::string_view caller) { return caller == "mg" || caller == "dx"; }

void interpret(const PassLu& p, std::string_view which, std::string& errmes) {
  // Callers test interprets first, so anything other than "mg" here is "dx".
  const std::string_view name =
      p.caller == "mg" ? "MMNZ1 declared in the main program" : "MMNZ1 declared in DORPAX Include file DXINC";
  wkiflg(p.caller, which, (*p.info)[0], *p.info, "m", mgmnz().mmnz1, name, mgmnz().mmnz, "MMNZ", 0, 0, errmes);
}

// Takes the maximum, so a smaller need later in the run does not lower what an earlier one
// recorded.
void raise_minima(std::int32_t need) {
  SimSizes& s = sim_sizes();
  s.minnz = std::max(s.minnz, need);
  s.minnz1 = std::max(s.minnz1, need);
}

}  // namespace

PassLuState& pass_lu_state() { return g_state; }
void reset_pass_lu_state() { g_state = PassLuState(); }

void pass_lu_memory(const PassLu& p, std::string& errmes) {
  const Mgmnz& z = mgmnz();
  const SimSizes& s = sim_sizes();
  MgtmemArgs a;
  a.autacc = p.autacc;
  a.nsint = p.nsint;
  a.pgdsim = true;
  a.mmnz = z.mmnz;
  a.mmnz1 = z.mmnz1;
  a.mmnz2 = z.mmnz2;
  // The recorded largest size may lag behind a workspace that has just grown, so the current size
  // is compared with it.
  a.mmnzbig = std::max(s.mmnzbig, z.mmnz);
  a.mmnz1big = std::max(s.mmnz1big, z.mmnz1);
  a.mmnz2big = std::max(s.mmnz2big, z.mmnz2);
  a.use48 = true;
  a.lhsnzbig = g_state.lhsnzbig;
  mgtmem(a, errmes);
}

void lu_file_scaling(std::int32_t envun, bool& scaleq, std::string& errmes) {
  hvrew(envun, errmes);
  std::string style(2, ' ');
  hvflwt("rd", envun, style, errmes);
  // The style decides how the file is searched: by header in a header array file, otherwise by
  // scanning forward for a tag. The scale factors also go by different names, RSCL in the first
  // and SCAL in the second.
  const bool ha = style == "ha";
  std::string work(4, ' ');
  bool su24 = false, found = false;
  if (ha) {
    su24 = file_has_header(envun, str("SU24"));
  } else {
    psfils(envun, "SU24", work, su24, errmes);
  }
  if (!su24) {
    hv_to_out('t', 0, " %% Old LU file is not from SU24. So please adjust");
    hv_to_out('t', 0, "    \"M28\" flag in from your Command file and rerun this.");
    stop("E-LU not from SU24", user_err_id);
  }
  if (ha) {
    found = file_has_header(envun, str("RSCL"));
  } else {
    // The scan for SU24 has moved the file on, so it is rewound and its style read again before
    // the scan for SCAL starts.
    hvrew(envun, errmes);
    hvflwt("rd", envun, style, errmes);
    psfils(envun, "SCAL", work, found, errmes);
  }
  if (found && !scaleq)
    hv_to_out('t', 0, "\\\\n Scaling the equations since this was done when producing the LU file.)\\\\n");
  if (!found && scaleq)
    hv_to_out('t', 0, "\\\\n Not scaling the equations since this happened when producing the LU file.\\\\n");
  // The file wins over the caller's wish, because the factors belong to the matrix as it was
  // scaled when they were made. A message is printed only when the two differ.
  scaleq = found;
}

bool lu_from_file(PassLu& p, std::int32_t envun, std::int32_t kmstsl, bool usoebc, bool& luop, std::string& errmes) {
  if (p.ksint != 1 || kmstsl != 1) stop("E-USELU should not be true", prog_err_id);
  if (!usoebc) stop("E-Expect USOEBC true for WKRNLU", prog_err_id);
  bool is48 = false;
  std::int32_t need = 0;
  wkrnlu(envun, is48, need, errmes);
  stop_on_e(errmes);
  if (!is48) stop("E-LU must be done with su24 to use new holvard routines", user_err_id);
  Mgmnz& z = mgmnz();
  // Nothing has been loaded yet when this returns false: the caller must redo the simulation with
  // the larger workspaces. If 5000 entries are needed and MMNZ is 4000, both minima become at
  // least 5000 and both sizes are requested as 5000.
  if (z.mmnz < need || z.mmnz1 < need) {
    raise_minima(need);
    allmnz("e", need, need, errmes);
    // An allocation error stops the run here, before the reallocation is counted or reported.
    stop_on_e(errmes);
    ++g_state.nmnzal;
    ++mgmnz().numnwalnz;
    pass_lu_memory(p, errmes);
    hv_to_out('t', 0, "\\\\n (Redoing simulation with MMNZ allocation number ", str_from_int(mgmnz().numnwalnz),
              ".)\\\\n");
    return false;
  }
  raise_minima(need);
  std::int32_t idisp[2] = {0, 0};
  // wkrlu gets a copy of the scaling flag, so that what it hands back can be compared with
  // p.scaleq afterwards.
  bool use48 = true, lscleq = p.scaleq;
  wkrlu(envun, "all", p.totrow, idisp, z.mmnz1, "MMNZ1",
        std::span<float>(z.eqcoef.data(), static_cast<std::size_t>(z.mmnz1)),
        std::span<std::int32_t>(z.eqcol.data(), static_cast<std::size_t>(z.mmnz2)),
        static_cast<std::int32_t>(p.ikeep1.size()), "DKEEP1", p.ikeep1, use48, z.mmnz48, "MMNZ48",
        std::span<std::int32_t>(z.eqrow.data(), static_cast<std::size_t>(z.mmnz)), lscleq,
        static_cast<std::int32_t>(p.rscal.size()), "DSCAL", p.rscal, p.cscal, 0, p.lhsnz, errmes);
  stop_on_e(errmes);
  if (lscleq != p.scaleq) stop("E-Expect LSCLEQ=SCALEQ", prog_err_id);
  // With automatic accuracy the file stays open and luop is left as it was; otherwise the file is
  // closed and luop tells the caller so.
  if (!p.autacc) {
    clseq(envun, "keep", errmes);
    luop = false;
  }
  return true;
}

void lu_from_pwk(PassLu& p, std::string& errmes) {
  Mgmnz& z = mgmnz();
  const std::int32_t u = p.pwkun;
  std::string work(4, ' '), fill(4, ' ');
  hvrew(u, errmes);
  // From here the reads follow write_pwk record by record: row indices, column indices, ikeep1,
  // coefficients and, if scaling is on, the row and column scales. A change to one side needs the
  // same change to the other.
  posfil(u, "PIV1", work, errmes);
  if (read_tag(u) != "SU24") stop("E-THEAD should be SU24", prog_err_id);
  std::int32_t n1 = 0, n = 0, nk = 0, n2 = 0;
  r1i1bd(u, z.mmnz48, "MMNZ48", array_view<std::int32_t>(z.eqrow.data(), z.mmnz48), 1, n1, "    ", fill, errmes);
  r1i1bd(u, z.mmnz2, "MMNZ2", array_view<std::int32_t>(z.eqcol.data(), z.mmnz2), 1, n, "    ", fill, errmes);
  p.lhsnz = n;
  if (read_tag(u) != "IKP1") stop("E-Expect IKP1 here", prog_err_id);
  const auto dk = static_cast<std::int32_t>(p.ikeep1.size());
  r1i1bd(u, dk, "DKEEP1", array_view<std::int32_t>(p.ikeep1.data(), dk), 1, nk, "    ", fill, errmes);
  // This must come before the next test, because nkeep1 reads entry 6n + 4 and that entry must
  // have come from this file. With n = 100 at least 605 entries are needed, which is just the
  // length for one block.
  if (nk <= 6 * p.totrow + 4) stop("E-N1 problem", prog_err_id);
  if (nk != nkeep1(p)) stop("nkeep1 is not equal n1", prog_err_id);
  r1r1bd(u, z.mmnz48, "MMNZ48", array_view<float>(z.eqcoef.data(), z.mmnz48), 1, n2, "    ", fill, errmes);
  // Each factor entry has one row index and one coefficient, so the two records must be equally
  // long.
  if (n2 != n1) stop("n2 is not equal n3", prog_err_id);
  if (p.scaleq) {
    const auto ds = static_cast<std::int32_t>(p.rscal.size());
    std::int32_t nr = 0;
    r1r1bd(u, ds, "DSCAL", array_view<float>(p.rscal.data(), ds), 1, nr, "    ", fill, errmes);
    if (nr != p.totrow) stop("totrow is not equal n3", prog_err_id);
    r1r1bd(u, ds, "DSCAL", array_view<float>(p.cscal.data(), ds), 1, nr, "    ", fill, errmes);
    if (nr != p.totrow) stop("totrow is not equal n3", prog_err_id);
  }
  stop_on_e(errmes);
  // The contents are checked as those of an LU file are: the factors must
  // fit this system, and the analysis's entry map stay within the matrix.
  const auto n64 = static_cast<std::int64_t>(p.totrow);
  // Besides the factors themselves, entry 6n + 1 of ikeep1 must be one more than the number of
  // matrix entries: 13 for a matrix of 12. The loop after it stops at the first map entry outside
  // 1 to n.
  bool fits = su24_factors_fit(p.totrow, n1, std::span<const std::int32_t>(z.eqrow.data(), static_cast<std::size_t>(n1)),
                               std::span<const std::int32_t>(p.ikeep1.data(), static_cast<std::size_t>(nk))) &&
              p.ikeep1[static_cast<std::size_t>(6 * n64 + 1)] == static_cast<std::int64_t>(n) + 1;
  for (std::int32_t k = 1; fits && k <= n; ++k) fits = z.eqcol(k) >= 1 && z.eqcol(k) <= n;
  if (!fits) {
    error_stop(kRoutine, "E--READ ERROR", read_err_id, std::nullopt, u);
    std::abort();
  }
  hv_to_out('t', 0, " (Read LU decomposition from PWK file.)");
}

// On false, errmes holds the reason and neither file has been written. Codes in info[0] other than
// 2 and the negative ones do not end the decomposition here.
bool factorize_matrix(PassLu& p, std::string& errmes) {
  hv_to_out('t', 0, " [KSTEPA=", str_from_int(p.kstepa), ", NPASSA=", str_from_int(p.npassa), "]");
  if (const std::int32_t nw = mgmnz().numnwalnz; nw > 0) {
    hv_to_out('t', 0, " [Have been ", str_from_int(nw),
              " extra reallocations of MMNZ,MMNZ1. This may be\\\\n   slowing down this sim considerably. A "
              "suitable\\\\n   \"start with MMNZ = <value> ;\" statement\\\\n    may speed things up.]");
    manreftt("hvd3.13.3", "[See section 13.3 of HVD-3.]", errmes);
  }
  if (p.autac0)
    hv_to_out('t', 0, " [Completed ", str_from_re(100.0f * p.sidone), " percent of the whole sim. Subint ",
              str_from_int(p.ksint), " will do ", str_from_re(100.0f * p.silen), ".]");
  // Does not return: the tuning runs end the program after printing their recommendations.
  if (hvlu::m_su25flo().hvluoptimize) optimize_factorization(p, errmes);

  Su24Info& info = *p.info;
  (*p.cntl)[1] = p.usu12;
  std::int32_t job = 1;
  Clock all;
  all.start(errmes);
  hv_to_out('t', 0, "\\\\n (Calculating the LU decomposition.)");
  hvaprw("before call to HVLU analysis", " ", errmes);
  lu::LuArray<std::int32_t> lindepj;
  {
    Mgmnz& z = mgmnz();
    su24a_clean(p.totrow, p.totrow, p.lhsnz, job, z.mmnz48, z.eqcoef.data(), z.eqrow.data(), z.eqcol.data(),
                p.ikeep1, *p.cntl, *p.icntl, info, *p.rinfo, lindepj);
  }
  hvaprw("during call to HVLU analysis", " ", errmes);
  all.report(p.rcpu, "  [CPU time for HVLU analysis is ", " seconds.]", "  Elapsed time for  HVLU analysis is:",
             errmes);
  if (info[0] != 0) {
    // The analysis allocates this list only when it has found a dependent set, so it is tested
    // before printing.
    if (lindepj.allocated()) print_identified_lindep(p, lindepj);
    if (interprets(p.caller)) interpret(p, "su24a", errmes);
    // Tested ahead of the general negative case below, which would otherwise hide it behind a less
    // exact message. The detailed report needs the name tables and is skipped without them.
    if (info[0] == -4) {
      if (p.tables != nullptr) print_singularity_report(info[9], p.totrow, p.ikeep1, *p.tables);
      errmes = "E-LHS structurally singular";
      return false;
    }
    if (info[0] == 2) {
      errmes = "E-LHS numerically singular";
      return false;
    }
    if (info[0] < 0) {
      errmes = "E--Problem detected in SU24A/SU24B";
      return false;
    }
  }

  Clock fact;
  fact.start(errmes);
  // su24bg can enlarge the workspaces, so the sizes are noted here and the memory report is
  // printed again only if one has grown.
  const std::int32_t was = mgmnz().mmnz, was1 = mgmnz().mmnz1;
  // Raised before the factorisation, because pass_lu_memory passes this value on to the memory
  // report.
  g_state.lhsnzbig = std::max(g_state.lhsnzbig, p.lhsnz);
  hvaprw("before call to SU24B", " ", errmes);
  hv_to_out('t', 0, " [Calling SU24BG.]");
  su24bg(p.totrow, p.totrow, p.lhsnz, job, mgmnz().eqcol.data(), p.ikeep1, *p.cntl, *p.icntl, p.simrw, p.iww,
         info, *p.rinfo, mmdebg, mgdebg().debg.data(), errmes);
  hvaprw("during call to SU24B", " ", errmes);
  SimSizes& s = sim_sizes();
  // Recorded before info[0] is tested, so the size needed is kept even when the factorisation
  // fails for lack of space.
  s.minnz = std::max(s.minnz, info[3]);
  s.minnz1 = std::max(s.minnz1, info[3]);
  s.minnz2 = s.minnz1;
  if (mgmnz().mmnz > was || mgmnz().mmnz1 > was1) pass_lu_memory(p, errmes);
  if (info[0] != 0) {
    if (interprets(p.caller)) interpret(p, "su24b", errmes);
    if (info[0] < 0 || info[0] == 2) {
      // Code 2 is the only positive one that fails; -3 gets its own text because a larger MMNZ1
      // cures it.
      errmes = info[0] == 2 ? "E-LHS numerically singular"
               : info[0] == -3 ? "E-Must increase MMNZ1"
                               : "E--Problem detected in SU24A/SU24B";
      return false;
    }
  }
  fact.report(p.rcpu, "  [CPU time for SU24B is ", " seconds.]", "  Elapsed time for SU24B is:", errmes);
  hv_to_out('t', 0, " (Minimum size of MMNZ and MMNZ1 to allow LU decomposition by SU24 is ",
            str_from_int(info[3]), ".)");
  all.report(p.rcpu, " [CPU time for LU decomposition is ", " seconds.]", " Elapsed time for LU decomposition is:",
             errmes);

  // The PWK file is for automatic accuracy, where lu_from_pwk can read the factors back later. It
  // is written at the first solution of each subinterval, the new LU file only in the first
  // subinterval.
  if (p.autacc && p.firstsol && !p.nopwk) write_pwk(p, errmes);
  if (p.ksint == 1 && p.firstsol && p.savelu) write_new_lu(p, errmes);
  return true;
}

// Tunes the two settings one after the other: the depth is searched first, then the filter with
// the best depth held fixed. That takes 7 + 5 = 12 trials instead of the 35 of a full grid, so a
// pair that is good only together can be missed.
void optimize_factorization(PassLu& p, std::string& errmes) {
  static constexpr std::int32_t kDepths[] = {32, 64, 128, 256, 512, 1024, 2048};
  static constexpr float kEps[] = {0.005f, 0.01f, 0.02f, 0.05f, 0.1f};
  // Must stay in step with kEps: the same index picks the value to try and the text to print,
  // which avoids showing a rounded float.
  static constexpr std::string_view kEpsText[] = {"0.005", "0.01", "0.02", "0.05", "0.1"};
  hvlu::MSu25flo& m = hvlu::m_su25flo();
  Su24Info& info = *p.info;
  std::int32_t job = 1;
  const auto nz = static_cast<std::size_t>(p.lhsnz);
  std::vector<std::int32_t> row0, col0;
  std::vector<float> coef0;
  try {
    // The analysis and factorisation overwrite the matrix in place, so each trial needs it back
    // from these copies.
    row0.assign(mgmnz().eqrow.data(), mgmnz().eqrow.data() + nz);
    col0.assign(mgmnz().eqcol.data(), mgmnz().eqcol.data() + nz);
    coef0.assign(mgmnz().eqcoef.data(), mgmnz().eqcoef.data() + nz);
  } catch (const std::bad_alloc&) {
    error_stop(kRoutine, "Allocation would exceed memory limit", alloc_err_id, 1);
    std::abort();
  }
  auto restore = [&] {
    // The workspaces are looked up on each call, because a reallocation in su24bg may have moved
    // them since the copies were made.
    Mgmnz& z = mgmnz();
    std::copy(row0.begin(), row0.end(), z.eqrow.data());
    std::copy(col0.begin(), col0.end(), z.eqcol.data());
    std::copy(coef0.begin(), coef0.end(), z.eqcoef.data());
  };
  using SysClock = std::chrono::steady_clock;
  // Clock ticks per second. With a nanosecond clock this is 1e9, so 2500000 ticks print as 0.0025
  // seconds.
  const double rate = static_cast<double>(SysClock::period::den) / static_cast<double>(SysClock::period::num);
  auto analyse = [&] {
    Mgmnz& z = mgmnz();
    lu::LuArray<std::int32_t> lindepj;
    su24a_clean(p.totrow, p.totrow, p.lhsnz, job, z.mmnz, z.eqcoef.data(), z.eqrow.data(), z.eqcol.data(),
                p.ikeep1, *p.cntl, *p.icntl, info, *p.rinfo, lindepj);
  };
  auto factorise = [&] {
    su24bg(p.totrow, p.totrow, p.lhsnz, job, mgmnz().eqcol.data(), p.ikeep1, *p.cntl, *p.icntl, p.simrw, p.iww,
           info, *p.rinfo, mmdebg, mgdebg().debg.data(), errmes);
  };
  // One timed setting: its total clock count.
  auto trial = [&]() -> std::int64_t {
    const auto t0 = SysClock::now();
    analyse();
    const std::int64_t a = (SysClock::now() - t0).count();
    hv_to_out('t', 0, "    Analysis time      =  ", str_from_re(static_cast<float>(static_cast<double>(a) / rate)));
    const std::int32_t was = mgmnz().mmnz, was1 = mgmnz().mmnz1;
    auto t1 = SysClock::now();
    factorise();
    std::int64_t f = (SysClock::now() - t1).count();
    // A run that had to enlarge the workspaces also timed the reallocation, which would count
    // against this setting. The matrix is restored and analysed again, and only the new
    // factorisation time replaces the old; the analysis time stays that of the first run.
    if (mgmnz().mmnz > was || mgmnz().mmnz1 > was1) {
      hv_to_out('t', 0, " Redoing this value with new mmnz as reallocations were performed");
      restore();
      m.attempt_reuse = false;
      analyse();
      t1 = SysClock::now();
      factorise();
      f = (SysClock::now() - t1).count();
    }
    hv_to_out('t', 0, "    Factorisation time =  ", str_from_re(static_cast<float>(static_cast<double>(f) / rate)));
    hv_to_out('t', 0, "    Total Time         =  ",
              str_from_re(static_cast<float>(static_cast<double>(a + f) / rate)));
    return a + f;
  };

  hv_to_out('t', 0, "\\\\n================ Starting HVLUSearchDepth test ================\\\\n");
  hv_to_out('t', 0, "    Note it is recommended to run this test with iz1=yes;");
  // analyse passes mmnz as the workspace size where factorize_matrix passes mmnz48, so the two are
  // made equal before the first trial.
  mgmnz().mmnz = mgmnz().mmnz48;
  std::int64_t best = std::numeric_limits<std::int64_t>::max();
  std::int32_t best_depth = kDepths[0];
  for (std::int32_t d : kDepths) {
    restore();
    // Set before trial, since the analysis inside it works with the settings held in m. Reuse is
    // switched off so that one trial does not lean on the one before.
    m.lu_max_search = d;
    m.attempt_reuse = false;
    hv_to_out('t', 0, "\\\\n Testing HVLUSearchDepth value of ", str_from_int(d));
    const std::int64_t t = trial();
    // The strict comparison keeps the earlier, smaller value on a tie, and the starting maximum
    // lets the first trial win.
    if (t < best) {
      best = t;
      best_depth = d;
    }
  }
  // The second search runs with this depth; without it the depth would still be the last one
  // tried, 2048.
  m.lu_max_search = best_depth;
  hv_to_out('t', 0, "\\\\n\\\\n================ Starting HVLUEpsColFilter test ================\\\\n");
  best = std::numeric_limits<std::int64_t>::max();
  std::size_t best_eps = 0;
  std::int32_t best_need = 0;
  for (std::size_t k = 0; k < std::size(kEps); ++k) {
    restore();
    m.attempt_reuse = false;
    m.lu_eps_col = kEps[k];
    hv_to_out('t', 0, "\\\\n Testing HVLUEpsColFilter value of ", kEpsText[k]);
    const std::int64_t t = trial();
    if (t < best) {
      best = t;
      best_eps = k;
      // info is overwritten by the next trial, so the winner's workspace need is saved now for the
      // recommended starting MMNZ.
      best_need = info[3];
    }
  }
  hv_to_out('t', 0, "\\\\n Finished all values for testing\\\\n");
  hv_to_out('t', 0, "\\\\n Recommended input settings are:\\\\n");
  hv_to_out('t', 0, " HVLUSearchDepth  = ", str_from_int(best_depth), ";");
  hv_to_out('t', 0, " HVLUEpsColFilter = ", kEpsText[best_eps], ";");
  hv_to_out('t', 0, " start with mmnz  = ", str_from_int(best_need), "; ! or larger");
  row0 = {};
  col0 = {};
  coef0 = {};
  // The matrix has been used up by the trials, so the run ends here and does not go on to
  // simulate.
  hvstop(errmes);
  std::abort();
}

}  // namespace hv
