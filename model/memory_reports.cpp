// The memory estimates after the preliminary pass and their reports.
#include "model/memory_reports.h"

#include <cstdlib>

#include "core/callstack.h"
#include "core/mgr2dnc.h"
#include "core/output.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/str.h"
#include "core/textfield.h"
#include "model/engine_counts.h"
#include "sys/platform_params.h"

namespace hv {
namespace {

MemoryTotals g_totals;

constexpr float kMegabyte = 1048576.0f;
constexpr float kKilobyte = 1024.0f;

// The comparison is exact, so "MG" is refused as well. routine is the name under which the stop is
// reported.
void check_caller(const char* routine, std::string_view caller, std::string& errmes) {
  if (caller == "mg" || caller == "dx") return;
  tf_set_message(errmes, "E-Unexpected CALLER");
  error_stop(routine, errmes, prog_err_id);
  std::abort();
}

// The bytes of a real and of an integer.
void word_sizes(std::int32_t& r, std::int32_t& i, std::string& errmes) {
  // The presets of 4 stand wherever hvbnf1 leaves its argument unchanged.
  r = 4;
  i = 4;
  hvbnf1("chprl", r, errmes);
  hvbnf1("chpi", i, errmes);
}

// Adds to a 4-byte count.
void add(float& n, double x) { n = static_cast<float>(static_cast<double>(n) + x); }

// A byte figure in megabytes by the real form of the string type.
str mb(float bytes) { return str_from_re(bytes / kMegabyte); }
// The cast selects the float overload; without it this function would call itself.
str mb(double bytes) { return mb(static_cast<float>(bytes)); }

// The trim matters because method names arrive padded with blanks, such as "gragg ".
bool gragg_or_midpt(std::string_view method) {
  const std::string_view m = tf_trim(method);
  return m == "gragg" || m == "midpt";
}

}  // namespace

MemoryTotals& memory_totals() { return g_totals; }
void reset_memory_totals() { g_totals = MemoryTotals{}; }

// Keeps two tallies side by side: nb, ni and nr count bytes, integers and reals for the grand
// total, while the named parts are worked out directly in bytes. An array added to one tally must
// be added to the other, or the unshareable remainder at the end absorbs the difference.
void mgmem1(std::string_view caller, const Mgmem1Sizes& s, std::string& errmes) {
  static constexpr char kName[] = "MGMEM1";
  CallName cn(kName);
  check_caller(kName, caller, errmes);
  std::int32_t r = 4, i = 4;
  word_sizes(r, i, errmes);
  const double R = r, I = i;
  const bool sim = dxinc1().pgdsim;
  MemoryTotals& t = memory_totals();

  // The sizes are taken as doubles so that products such as (S + 1) * B * K cannot overflow a
  // 4-byte integer.
  const double C = s.xmncoldouble, W = s.xmnrowdouble, P = s.xmcompdouble;
  const double S = s.mmsbt, B = s.xbncol, K = s.nmstsl, T = s.tlval;
  float nr = static_cast<float>(s.tprcmdouble), ni = static_cast<float>(s.tpicmdouble), nb = 0.0f;
  // These three are filled only for a simulation or shocks, so they are cleared here to keep
  // figures of an earlier call out of the sums below.
  t.mstsolmem = 0.0f;
  t.vnfgamem = 0.0f;
  t.dimmvmem = 0.0f;

  // Equations held in memory.
  double xmnrowmem = 0.0, xmncolmem = 0.0, mmlistmem = 0.0, mcomem = 0.0;
  // With C = 100, W = 80, P = 10 and S = 0 this adds 600 bytes, 605 integers and 500 reals. Of the
  // four parts only mcomem enters a kept total; the others serve the report.
  if (s.doeqmd) {
    add(nb, C * (S + 6.0));
    add(ni, 6.0 * C + 5.0);
    add(nr, (S + 1.0) * W + 4.0 * C + 2.0 * P);
    xmnrowmem = (S + 1.0) * R * W + I;
    xmncolmem = (2.0 * I + 3.0 * R + S + 6.0) * C + 1.0;
    mmlistmem = 4.0 * (C + 1.0) * I;
    mcomem = P * (3.0 * I + R);
  }

  // Simulation or shocks.
  const bool simorshock = sim || s.doshck;
  double mmshkmem = 0.0, xbncolmem = 2.0 * B * R, xbncolmem80 = 0.0, levresmem = 0.0;
  std::int32_t dimmvuse = 1, levresuse = 1;
  // Counts of integers (a) and reals (b) behind sim1mem when nothing is simulated; a simulation
  // replaces both with counts that grow with W.
  double a = 26.0, b = 5.0;
  if (simorshock) {
    const double d = C - W + P + 1.0;
    add(nr, d);
    mmshkmem = d * R;
    if (sim) add(nr, s.tpucm);
    xbncolmem80 = ((4.0 * S + 17.0) * R + 2.0 * I + 28.0) * B;
    t.mstsolmem = static_cast<float>((S + 1.0) * B * K * R);
    add(nr, static_cast<double>(s.xsmres) + 2.0 * B + s.newterr_dim + (S + 1.0) * B * K);
    // Several subintervals or automatic accuracy need one slot per column of B, otherwise a single
    // slot is counted. The 7 bytes per slot are the 6 of vnfgamem and the 1 in dimmvmem, whose 4
    // reals and 1 integer are added separately: 21 bytes a slot with 4-byte words.
    if (s.nsint >= 2 || s.autacc) {
      t.vnfgamem = static_cast<float>(6.0 * B);
      add(nb, 7.0 * B);
      add(nr, 4.0 * B);
      add(ni, B);
      t.dimmvmem = static_cast<float>(B * (4.0 * R + I + 1.0));
      dimmvuse = s.xbncol;
    } else {
      t.vnfgamem = 6.0f;
      add(nb, 7.0);
      add(nr, 4.0);
      add(ni, 1.0);
      t.dimmvmem = static_cast<float>(4.0 * R + I + 1.0);
    }
    levresuse = sim ? s.xbncol : 1;
    add(nr, levresuse);
    levresmem = levresuse * R;
    // Reals per column of B: S + 3 for gragg and midpt, 2 for other methods. With B = 50 and
    // 4-byte reals the latter gives 400 bytes.
    const double m = gragg_or_midpt(s.method) ? S + 3.0 : 2.0;
    add(nr, B * m);
    t.sol1mem = static_cast<float>(B * m * R);
    if (sim) {
      if (gragg_or_midpt(s.method)) add(nr, s.xrcow);
      // With W = 80 this is 1527 integers and 880 reals, or 1040 reals when equations are scaled.
      a = 19.0 * W + 7.0;
      b = 11.0 * W + (s.scaleq ? 2.0 * W : 0.0);
    }
  }
  const float sim1mem = static_cast<float>(a * I + b * R);
  const double mmlvalmem = 4.0 * T * R;
  const float simwkmem = static_cast<float>(C * (I + 4.0 * R + 5.0) + 2.0 * B * R + 4.0 * T * R);
  // a, b and 4T were not added to ni and nr, so they join here. With 607 bytes, 1527 + 806
  // integers and 2286 + 880 reals of 4 bytes the total is 22603.
  t.tmem1 = static_cast<float>(nb + (a + ni) * I + (nr + b + 4.0 * T) * R);

  t.coeffmem = static_cast<float>(R * s.tprcmdouble + I * s.tpicmdouble);
  t.updatedcoeffmem = sim ? static_cast<float>(R * s.tpucm) : 0.0f;
  t.formulasmem = t.coeffmem + t.updatedcoeffmem;
  t.variablesmem = static_cast<float>(R * s.xsmres);
  t.updatemem = t.formulasmem + t.variablesmem;
  // The grouped totals overlap, mstsolmem being part of this one, of backsolvemem and of
  // extrapmem, so they must not be added together.
  t.lusolvememexcmmnz = sim1mem + t.mstsolmem;
  t.backsolvemem = t.coeffmem + t.variablesmem + t.dimmvmem + t.sol1mem + t.mstsolmem;
  t.extrapmem = t.mstsolmem + t.dimmvmem + t.vnfgamem;
  t.submatricesmem = static_cast<float>(mcomem);
  // Subtracts each separate part once rather than the overlapping groups: 22603 - 6600 - 627 -
  // 12528 - 160 = 2688.
  t.unshareablemgmem1 = t.tmem1 - t.updatemem - (t.mstsolmem + t.dimmvmem + t.vnfgamem + t.sol1mem) -
                        (sim1mem + simwkmem) - t.submatricesmem;

  // The return comes after the totals are set, so they hold whether or not the report is printed.
  if (!mgdebg().on(96)) return;
  hv_to_out('t', 0,
            "\\\\n Memory required for coefficient and sim-related\\\\n  arrays (MGMEM1 part) in this program "
            "will be\\\\n   approximately ",
            megabyte_figure(t.tmem1 / kMegabyte, errmes), " MB (megabytes).");
  hv_to_out('t', 0, "  [This includes ", mb(t.coeffmem), " MB for the Coefficients and\\\\n   ",
            mb(t.updatedcoeffmem), " MB for the Updated Coefficients.]");
  // The doubling for "mg" affects only the printed figure; variablesmem and the totals built on it
  // count the variables once.
  if (sim)
    hv_to_out('t', 0, "  [It also includes ", mb(caller == "mg" ? 2.0f * t.variablesmem : t.variablesmem),
              " MB for the Variables.]");
  if (s.doeq) hv_to_out('t', 0, "  [This does NOT include memory related to MMNZ,MMNZ1.]");
  hv_to_out('t', 0, "  [Some of the associated arrays may not have been allocated memory at this\\\\n   point.]");
  if (s.doeqmd) {
    hv_to_out('t', 0, "\\\\n  [XMNROWMEM=", mb(xmnrowmem), " MB (MMNROW=", str_from_int(s.xmnrow), ").]");
    hv_to_out('t', 0, "  [XMNCOLMEM=", mb(xmncolmem), " MB (MMNCOL=", str_from_int(s.xmncol), ").]");
    hv_to_out('t', 0, "  [MMLISTMEM=", mb(mmlistmem), " MB (MMLIST=",
              str_from_int8(static_cast<std::int64_t>(s.xmncol) + 1), ").]");
    hv_to_out('t', 0, "  [MCOMEM=", mb(mcomem), " MB (MMCOMP=", str_from_int(s.xmcomp), ").]");
  }
  if (simorshock) {
    const str nbcol = str_from_int(s.xbncol);
    // Widened before the arithmetic so that the sum is not limited to 4 bytes.
    const std::int64_t mmshkuse = static_cast<std::int64_t>(s.xmncol) - s.xmnrow + s.xmcomp + 1;
    hv_to_out('t', 0, "  [XBNCOLMEM=", mb(xbncolmem), " MB (MBNCOL=", nbcol, ").]");
    hv_to_out('t', 0, "  [XBNCOLMEM was ", mb(xbncolmem80), " MB for Release 8.0.]");
    hv_to_out('t', 0, "  [MMSHKMEM=", mb(mmshkmem), " MB (MMSHKUSE=", str_from_int8(mmshkuse), ").]");
    hv_to_out('t', 0, "  [DIMMVMEM=", mb(t.dimmvmem), " MB (DIMMVUSE=", str_from_int(dimmvuse), ").]");
    hv_to_out('t', 0, "  [VNFGAMEM=", mb(t.vnfgamem), " MB (DVNFGAUSE=", str_from_int(dimmvuse), ").]");
    hv_to_out('t', 0, "  [LEVRESMEM is ", mb(levresmem), " MB (DLEVRESUSE=", str_from_int(levresuse), ").]");
    hv_to_out('t', 0, "  [SOL1MEM is ", mb(t.sol1mem), " MB (MBNCOL=", nbcol, ").]");
    hv_to_out('t', 0, "  [MSTSOLMEM is ", mb(t.mstsolmem), " MB (MBNCOL=", nbcol, ").]");
    hv_to_out('t', 0, "  [MMLVALMEM is ", mb(mmlvalmem), " MB (TLVAL=", str_from_int(s.tlval), ").]");
    hv_to_out('t', 0, "  [SIMWKMEM is ", mb(simwkmem), " MB.]");
  }
  hv_to_out('t', 0, "  [FormulasMem is ", mb(t.formulasmem), " MB, LUSolveMemExcMMNZ is ", mb(t.lusolvememexcmmnz),
            " MB.]");
  hv_to_out('t', 0, "  [BacksolveMem is ", mb(t.backsolvemem), " MB, UpdateMem is ", mb(t.updatemem), " MB.]");
  hv_to_out('t', 0, "  [ExtrapMem is ", mb(t.extrapmem), " MB, UnShareableMGMem1 is ", mb(t.unshareablemgmem1),
            " MB.]");
  hv_to_out('t', 0, "  [SubmatricesMem is ", mb(t.submatricesmem), " MB, Sim1Mem is ", mb(sim1mem), " MB.]");
}

// Counts integers, bytes and reals as mgmem1 does, but keeps only one total, tmem2. The simulation
// flag comes from the counts handed in, not from dxinc1().
void mgmem2(std::string_view caller, const Mgmem2Counts& c, std::string& errmes) {
  static constexpr char kName[] = "MGMEM2";
  CallName cn(kName);
  check_caller(kName, caller, errmes);
  std::int32_t r = 4, i = 4;
  word_sizes(r, i, errmes);
  // The counts are 4-byte integers; they are summed wide and kept modulo
  // 2^32 as the 4-byte sums would be.
  std::int64_t ni = static_cast<std::int64_t>(c.tcsmvc) + c.xnumig + c.xcsrig + 8LL * c.xnumst + 4LL * c.xnumss +
                    16LL * c.numcs + c.ncsstn + c.xnumwr + 10LL * c.numrd + 2LL * c.xnumfl;
  std::int64_t nb = 3LL * c.xnumig + 104LL * c.xnumst + 96LL * c.numcs + 4LL * c.xnumwr + 72LL * c.numrd +
                    1231LL * c.xnumfl;
  if (c.doeq) {
    ni += 14LL * c.numvc + c.nvcstn + 4LL * c.numeq + c.neqstn + 7LL * c.numcvc;
    nb += 114LL * c.numvc + 102LL * c.numeq + 31LL * c.numcvc;
  }
  if (c.pgdsim) {
    ni += static_cast<std::int64_t>(c.xcvcsn) + 3LL * c.numbvc + c.xbvcsn;
    nb += 29LL * c.numbvc;
  }
  std::int64_t nr = 0;
  // The stacks exist only for the interpreter, so for "mg" the mxdx counts and dmmtog are ignored
  // even when they are set.
  if (caller == "dx") {
    nr = static_cast<std::int64_t>(c.mxdxrs) * (1 + c.dmmtog);
    ni += static_cast<std::int64_t>(c.dmmtog) * (static_cast<std::int64_t>(c.mxdxlg) + c.mxdxis) + c.mxdxin +
          c.mxdxic;
    nb += 2LL * c.mxdxop;
  }
  // Keeps the low 32 bits as a signed value: 2147483648 becomes -2147483648. Only the counts wrap;
  // the products with the word sizes are doubles, so 2000000000 integers still give 8e9 bytes.
  const auto wrap = [](std::int64_t v) { return static_cast<double>(static_cast<std::int32_t>(v)); };
  MemoryTotals& t = memory_totals();
  t.tmem2 = static_cast<float>(wrap(ni) * i + wrap(nr) * r + wrap(nb));

  if (!mgdebg().on(96)) return;
  // The unit changes at a decimal limit though the divisors are binary: 999999 bytes print as
  // 976.56 KB, 1000000 bytes as 0.95 MB.
  const bool inmb = t.tmem2 > 999999.0f;
  const std::string figure = megabyte_figure(t.tmem2 / (inmb ? kMegabyte : kKilobyte), errmes);
  hv_to_out('t', 0,
            "\\\\n Memory required for arrays whose size is \\\\n   determined by the MERQO file and "
            "condensation\\\\n  (the MGMEM2 part) in this program will be approximately ",
            figure, inmb ? " MB (megabytes)." : " KB (kilobytes).");
  if (c.doeq) hv_to_out('t', 0, "  [This does NOT include memory related to MMNZ,MMNZ1.]");
  hv_to_out('t', 0, "  [Some of the associated arrays may not have been allocated memory at this\\\\n   point.]");
}

}  // namespace hv
