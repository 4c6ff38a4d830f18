// A master's start of its servants: their folders, files and processes.
#include "run/servant_launch.h"

#include <array>
#include <vector>

#include "core/callstack.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "har/data_put.h"
#include "har/v3_arrays.h"
#include "model/engine_counts.h"
#include "model/mgbas1.h"
#include "model/mqmgcom1.h"
#include "model/set_tables.h"
#include "model/subset_map_store.h"
#include "run/mslave.h"
#include "run/servant_names.h"
#include "sys/close.h"
#include "sys/filenames.h"
#include "sys/open.h"
#include "sys/oscmd.h"
#include "sys/units.h"

namespace hv {

namespace {

std::size_t at(std::int32_t k) { return static_cast<std::size_t>(k - 1); }

// Opens a new Header Array file; `fill` writes its headers.
template <class F>
void header_file(std::string_view name, std::string_view what, F fill, std::string& errmes) {
  std::int32_t un = 0;
  std::string desc = "SLVJOB";
  hvuni2("new", un, desc, errmes);
  bool openok = false;
  opflpn(un, tf_trim(name), "new", "header", openok, errmes);
  if (!openok) {
    tf_set_message(errmes, "E-Unable to open " + std::string(what));
    error_stop("LAUNCH_SERVANTS", errmes, user_err_id);
    return;
  }
  fill(un);
  clseq(un, "keep", errmes);
  hvunit("end", un, errmes);
}

std::vector<std::int32_t> as_int32(const std::vector<std::int64_t>& v, std::size_t n) {
  std::vector<std::int32_t> out(n, 0);
  for (std::size_t i = 0; i < n && i < v.size(); ++i) out[i] = static_cast<std::int32_t>(v[i]);
  return out;
}

std::string with_suffix(std::string_view name, const char* code, std::string& errmes) {
  return std::string(tf_trim(name)) + hvsuf_text(code, errmes);
}

std::string servant_program() {
  const std::string_view set = tf_trim(servant_launcher().program);
  if (!set.empty()) return std::string(set);
  std::string path(512, ' ');
  bool full = false, rel = false;
  hvgetprogrampathname(path, full, rel);
  return std::string(tf_trim(path));
}

}  // namespace

ServantLauncher& servant_launcher() {
  static ServantLauncher state;
  return state;
}

void write_servant_job_file(std::int32_t k, const ServantJob& job, std::string& errmes) {
  CallName cn("WRITE_SERVANT_JOB_FILE");
  header_file(mslave().slavejobinfofile[at(k)], "Slave Job file", [&](std::int32_t u) {
    const std::array<std::int32_t, 1> psp1{job.dovodurarpass1 ? 1 : 0};
    putim(u, "PSP1", psp1, 1, 1, 1, 1, "Master does VoduRar pass 1 (1) or not (0)", errmes);
    const std::array<std::string, 1> cmf{tf_fit(tf_trim(hvbas1().cmdfil), 512)};
    putcv(u, "MCMF", cmf, 1, 1, 1, 512, "Master Command file", errmes);
    const std::array<std::int32_t, 2> ks{job.ksint, job.ksinta};
    putim(u, "KSNT", ks, 2, 1, 2, 1, "Subinterval to do and subintervals begun", errmes);
    const std::array<double, 3> sidn{job.sidone, job.silen, job.sitot};
    const std::array<std::int64_t, 15> dims{3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    const std::array<std::int64_t, 15> ones{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    putv3_args a;
    a.outunit = u;
    a.header = "SIDN";
    a.numdims = 1;
    a.dimarray = dims;
    a.writefromdouble = true;
    a.sizedoublearray = 3;
    a.doublearr = array_view<const double>(sidn.data(), 3);
    a.stposarray = ones;
    a.hmtowritearray = dims;
    a.lname = "Shares of the simulation: done before, done in, done at end of subinterval";
    putv3haenossnc(a, errmes);
  }, errmes);
}

void write_servant_set_file(std::int32_t k, std::string& errmes) {
  CallName cn("WRITE_SERVANT_SET_FILE");
  const Mqmgcom1& m = mqmgcom1();
  const Dxinc3& d3 = dxinc3();
  const Dxinc6& d6 = dxinc6();
  const std::int32_t nel = dxinc1().tpstel;
  const std::int32_t nmap = static_cast<std::int32_t>(d6.nssmp);
  header_file(mslave().slavesetinfofile[at(k)], "Slave Set file", [&](std::int32_t u) {
    putim(u, "SSZ ", m.ssz, m.mmnst, 1, m.numst, 1, "Set sizes", errmes);
    putim(u, "ELAD", m.stadd, m.mmnst, 1, m.numst, 1, "Start of elements of each set", errmes);
    putcv(u, "STEL", d3.stel, d3.mmel, 1, nel, 12, "Set elements", errmes);
    const std::vector<std::int32_t> map = as_int32(d6.ssmp, static_cast<std::size_t>(nmap));
    putim(u, "SSMP", map, nmap, 1, nmap, 1, "Subset maps", errmes);
    const std::vector<std::int32_t> ios = as_int32(m.ssios, static_cast<std::size_t>(m.numss));
    putim(u, "SSIO", ios, m.numss, 1, m.numss, 1, "Subsets in order", errmes);
    const std::vector<std::int32_t> starts = as_int32(m.ssmpst, static_cast<std::size_t>(m.numss) + 1);
    putim(u, "SSMS", starts, m.numss + 1, 1, m.numss + 1, 1, "Start of each subset map", errmes);
    std::vector<std::string> rd(static_cast<std::size_t>(m.numrd), std::string(1, ' '));
    for (std::size_t i = 0; i < rd.size() && i < m.rdtxor.size(); ++i) rd[i][0] = m.rdtxor[i];
    putcv(u, "RDTX", rd, m.numrd, 1, m.numrd, 1, "READ order flags", errmes);
  }, errmes);
}

void write_servant_inputs(std::int32_t k, std::string& errmes) {
  CallName cn("WRITE_SERVANT_INPUTS");
  const MslaveState& sl = mslave();
  hvcpfl(hvbas1().cmdfil, sl.slavecmffile[at(k)], errmes);
  const Mgbas1& b1 = mgbas1();
  hvcpfl(with_suffix(b1.axsfil, "axs", errmes), with_suffix(sl.slavexsfile[at(k)], "axs", errmes), errmes);
  hvcpfl(with_suffix(b1.axtfil, "axt", errmes), with_suffix(sl.slavextfile[at(k)], "axt", errmes), errmes);
  header_file(sl.slaveslcinfofile[at(k)], "Slave SLC file", [](std::int32_t) {}, errmes);
}

void launch_servants(const ServantJob& job, std::string& errmes) {
  CallName cn("LAUNCH_SERVANTS");
  MslaveState& sl = mslave();
  const std::string program = servant_program();
  for (std::int32_t k = 1; k <= 3; ++k) {
    if (!sl.dokmstslbyslave[at(k)]) continue;
    const std::string dir(tf_trim(sl.slaveworkdir[at(k)]));
    // An earlier servant's files must not count for this one.
    check_servant_folder(dir, errmes);
    hvdfld(dir, errmes);

    write_servant_job_file(k, job, errmes);
    write_servant_set_file(k, errmes);
    write_servant_inputs(k, errmes);

    const std::vector<std::string> argv{program, "-servant" + std::to_string(k) + "=" + dir};
    JobStreams streams;
    streams.input = "/dev/null";
    streams.error = std::string(tf_trim(sl.slavestandarderrorfile[at(k)]));
    hvlaunchjob(argv, dir, 0, sl.slavethreadhandle[at(k)], sl.slaveprocesshandle[at(k)], streams);
    sl.doingkmstslbyslave[at(k)] = true;
  }
}

}  // namespace hv
