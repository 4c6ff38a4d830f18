// The total memory report of a run.
#include "sim/mgtmem.h"

#include <algorithm>

#include "cmf/result_units.h"
#include "cmf/run_settings.h"
#include "core/callstack.h"
#include "core/mgr2dnc.h"
#include "core/output.h"
#include "core/state.h"
#include "core/str.h"
#include "core/textfield.h"
#include "model/memory_reports.h"
#include "model/string_store.h"
#include "sys/platform_params.h"

namespace hv {

// Turns byte totals per group of arrays and workspace entry counts into megabytes, and works out
// the run's total twice, without and with memory sharing. The workspace figure feeds the LU
// figure, which feeds both totals, and domemshare picks the one that is reported. The calls made
// along the way use errmes themselves, so an error message already in it is set aside first and
// put back as the last step.
void mgtmem(const MgtmemArgs& a, std::string& errmes) {
  static constexpr char kName[] = "MGTMEM";
  CallName cn(kName);
  const bool onerrorpath = !errmes.empty() && errmes[0] == 'E';
  const std::string saved = errmes;
  if (onerrorpath) tf_assign(errmes, "");

  constexpr float kMb = 1048576.0f;
  // Bytes per real and per integer, starting at 4 and looked up by name. Divided by kMb they give
  // megabytes per entry: 262144 entries of 4 bytes make exactly 1 MB.
  std::int32_t chprl = 4, chpi = 4;
  hvbnf1("chprl", chprl, errmes);
  hvbnf1("chpi", chpi, errmes);
  const float rr = static_cast<float>(chprl) / kMb;
  const float ri = static_cast<float>(chpi) / kMb;

  const MemoryTotals& t = memory_totals();
  const bool nzshm = run_settings().mgmemwf.nzshm;
  const bool csshm = run_settings().mgmemwf.csshm;
  const EngineWorkFiles& wf = engine_work_files();

  // Workspace sizes and their memory, shared or not.
  const std::int32_t nzuse = nzshm ? a.mmnzbig : a.mmnz;
  // When the workspaces are shared the largest sizes count instead of the current ones, so the
  // report is then worded as an estimate.
  const std::int32_t nz1use = nzshm ? a.mmnz1big : a.mmnz1;
  const std::int32_t nz2use = nzshm ? a.mmnz2big : a.mmnz2;
  // MMNZ1 counts reals, MMNZ and MMNZ2 count integers.
  const float nznoshare = static_cast<float>(nz1use) * rr + static_cast<float>(nzuse + nz2use) * ri;
  float su24a = 0.0f, su24b = 0.0f, nzifshare = nznoshare;
  // SU24 is counted in two layouts and the larger one is kept. With 262144 entries in each
  // workspace and lhsnzbig 0, the first takes 3 MB and the second 2 MB, so 3 MB count.
  if (a.use48) {
    su24a = nznoshare;
    su24b = static_cast<float>(nzuse) * rr + static_cast<float>(nz1use + a.lhsnzbig) * ri;
    nzifshare = std::max(su24a, su24b);
  }
  const float lunoshare = t.lusolvememexcmmnz / kMb + nznoshare;
  const float luifshare = t.lusolvememexcmmnz / kMb + nzifshare;
  const float luuse = nzshm ? luifshare : lunoshare;

  // Sharing counts only if each work file the run needs is in use. A simulation needs the first
  // pair; automatic accuracy or more than one subinterval needs the second pair as well.
  const bool domemshare = nzshm && csshm && (!a.pgdsim || (wf.usesol1wk && wf.usemstsolwk)) &&
                          (!(a.autacc || a.nsint > 1) || (wf.usemvwk && wf.usefgawk));

  float tmemnoshare = 0.0f, peakshare = 0.0f, mgmem1ifshare = 0.0f;
  if (a.pgdsim) {
    tmemnoshare = (t.tmem2 + t.unshareablemgmem1 + t.coeffmem + t.updatedcoeffmem + t.variablesmem + t.dimmvmem +
                   t.vnfgamem + t.sol1mem + t.mstsolmem) / kMb +
                  lunoshare;
    // With sharing, only the largest of these groups counts, and below it competes with the LU
    // figure. If LU takes 4 MB and formulas 5, the larger 5 is used; 1 MB unshareable and 1 MB of
    // tmem2 make 7.
    peakshare = std::max({t.formulasmem, t.backsolvemem, t.updatemem, t.extrapmem}) / kMb;
  } else if (a.svef) {
    tmemnoshare =
        (t.tmem2 + t.unshareablemgmem1 + t.coeffmem + t.dimmvmem + t.vnfgamem + t.sol1mem + t.mstsolmem) / kMb +
        lunoshare;
    peakshare = t.formulasmem / kMb;
  } else {
    // Neither simulating nor making an Equations file: the LU and workspace figures stay out of
    // the total.
    tmemnoshare = (t.tmem2 + t.unshareablemgmem1 + t.coeffmem) / kMb;
  }
  if (a.pgdsim || a.svef) mgmem1ifshare = std::max(luifshare, peakshare) + t.unshareablemgmem1 / kMb;
  const float tmemifshare = t.tmem2 / kMb + mgmem1ifshare;
  const float memorymb = domemshare ? tmemifshare : tmemnoshare;

  hv_to_out('t', 0,
            nzshm ? "\\\\n Total memory estimate for all arrays is approximately "
                  : "\\\\n Total memory currently used for all arrays is approximately ",
            megabyte_figure(memorymb, errmes), " megabytes.");
  if (a.pgdsim || a.svef) {
    // A size of 1 in all three workspaces stands for "not allocated".
    if (nzuse == 1 && nz1use == 1 && nz2use == 1)
      hv_to_out('t', 0,
                " [This does NOT include memory related to MMNZ, MMNZ1 and MMNZ2. The\\\\n  associated arrays are "
                "not allocated.]");
    else
      hv_to_out('t', 0, " [This includes memory relating to current values: \\\\b   MMNZ=", str_from_int(nzuse),
                ", MMNZ1=", str_from_int(nz1use), " and MMNZ2=", str_from_int(nz2use), ".]");
  }
  hv_to_out('t', 0, " [Add about 5-10 megabytes for the memory used by the code.]");
  if (domemshare)
    hv_to_out('t', 0, " [If memory sharing was not being used, this would be approx ",
              megabyte_figure(tmemnoshare, errmes), " megabytes.]");

  if (mgdebg().on(96) || onerrorpath) {
    const auto x = [](float v) { return str_from_re(v); };
    hv_to_out('t', 0, " [FormulasMem=", x(t.formulasmem / kMb), " MB, LUSolveMemExcMMNZ=",
              x(t.lusolvememexcmmnz / kMb), " MB.]");
    hv_to_out('t', 0, " [BacksolveMem=", x(t.backsolvemem / kMb), " MB, UpdateMem=", x(t.updatemem / kMb),
              " MB.]");
    hv_to_out('t', 0, " [ExtrapMem=", x(t.extrapmem / kMb), " MB.]");
    if (a.use48) hv_to_out('t', 0, " [LHSNZBIG=", str_from_int(a.lhsnzbig), ".]");
    hv_to_out('t', 0, " In megabytes, LUSolveMemUse_RMB = ", x(luuse));
    hv_to_out('t', 0, " In megabytes, TmemUseIfShare_RMB = ", x(tmemifshare));
    hv_to_out('t', 0, " In megabytes, MGMem1UseIfShare_RMB= ", x(mgmem1ifshare));
    if (a.use48) {
      hv_to_out('t', 0, " In megabytes, LUSolveMemUseIfShare_RMB = ", x(luifshare),
                ",\\\\n               LUSolveMemUseNoShare_RMB = ", x(lunoshare));
      hv_to_out('t', 0, " In megabytes, SU24AMMNZMemUseIfShare_RMB= ", x(su24a),
                "\\\\n               SU24BMMNZMemUseIfShare_RMB= ", x(su24b));
      hv_to_out('t', 0, " In megabytes, MMNZMemUseIfShare_RMB = ", x(nzifshare),
                ",\\\\n               MMNZMemUseNoShare_RMB = ", x(nznoshare), "\\\\n");
    }
    if (domemshare) {
      // Work files get a tenth on top of the data they hold. A sum of 0.09 MB gives 0.099, which
      // is below the limit and prints nothing.
      const float workfiles =
          1.1f * (nzifshare + (t.vnfgamem + t.dimmvmem + t.sol1mem + t.mstsolmem + t.coeffmem) / kMb);
      if (workfiles > 0.1f)
        hv_to_out('t', 0, " [Total size of work files used to share memory is about ",
                  megabyte_figure1(workfiles, errmes), " MB.]");
    }
  }

  // Must run before the stores are read, because the next line prints the allocation figures it
  // works out.
  csucmemalloc(errmes);
  const StringStores& st = string_stores();
  hv_to_out('t', 0,
            " [Total memory currently allocated for Coefficients and Updated\\\\n  Coefficients is about ",
            megabyte_figure1(st.coeffmemalloc / kMb, errmes), " and ",
            megabyte_figure1(st.updatedcoeffmemalloc / kMb, errmes), " MB respectively.]");

  // On an error path, a message set during the report is dropped in favour of the saved one;
  // otherwise errmes keeps what the calls left in it.
  if (onerrorpath) errmes = saved;
}

}  // namespace hv
