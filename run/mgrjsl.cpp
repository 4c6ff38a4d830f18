// The servant's job-file reader.
#include "run/mgrjsl.h"

#include <algorithm>
#include <array>

#include "core/callstack.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "har/data_get.h"
#include "har/v3_arrays.h"
#include "model/engine_counts.h"
#include "run/mslave.h"
#include "sys/close.h"
#include "sys/echo_switches.h"
#include "sys/open.h"
#include "sys/switches.h"
#include "sys/units.h"

namespace hv {

namespace {

void stop_with(std::string& errmes, std::string_view text, std::int32_t cls) {
  tf_set_message(errmes, text);
  error_stop("MGRJSL", errmes, cls);
}

// Asks `getimc` for a one-by-one block, so a header holding a single integer can be returned as a
// plain value.
std::int32_t read_one(std::int32_t un, std::string_view header, std::string& errmes) {
  std::array<std::int32_t, 1> v{};
  std::string lname(70, ' ');
  getimc(un, header, v, 1, 1, 1, 1, lname, errmes);
  return v[0];
}

// Only 0 and 1 are accepted; another value stops the run as an internal error instead of counting
// as true.
bool read_flag(std::int32_t un, std::string_view header, std::string_view bad, std::string& errmes) {
  const std::int32_t v = read_one(un, header, errmes);
  if (v != 0 && v != 1) stop_with(errmes, bad, prog_err_id);
  return v == 1;
}

}  // namespace

// The action picks the headers read: "psp1" and "cmffile" one each, "ksint" the step numbers and
// shares, "rest" those two and everything after them. Members of `out` that an action does not
// read keep the values the caller gave them.
void mgrjsl(std::string_view action, std::int32_t totrow, std::int32_t nsint, JobFileValues& out,
            std::string& errmes) {
  CallName cn("MGRJSL");
  // 1. No echo of the reads.
  std::string eha(5, ' ');
  // The caller's echo settings are kept in `eha` and `efo` so that the last two calls can put them
  // back.
  hveha(eha, errmes);
  bool efo = false;
  hvefo(efo, errmes);
  hvseha("off", errmes);
  hvsefo(false, errmes);

  // 2, 3.
  const std::string_view act = tf_trim(action);
  // An unknown action is turned away before a unit is taken or the file opened.
  if (act != "cmffile" && act != "ksint" && act != "rest" && act != "psp1") {
    stop_with(errmes, "E-Unexpected ACTION: " + std::string(action), prog_err_id);
    return;
  }
  std::int32_t un = 0;
  std::string desc = "SLVJOB";
  hvuni2("new", un, desc, errmes);
  bool openok = false;
  opflpn(un, mslave().thisslavejobinfofile, "old", "header", openok, errmes);
  if (!openok) {
    stop_with(errmes, "E-Unable to open Slave Job file", user_err_id);
    return;
  }
  std::string lname(70, ' ');
  MslaveState& sl = mslave();

  if (act == "psp1") {
    out.masterdovodurarpass1 =
        read_flag(un, "PSP1", "E-Unexpected integer value for MasterDoVodurarPass1", errmes);
  } else if (act == "cmffile") {
    std::array<std::string, 1> name{std::string(512, ' ')};
    getcvc(un, "MCMF", name, 1, 1, 1, 512, lname, errmes);
    sl.mastercmffile = tf_fit(name[0], 512);
  } else {
    std::array<std::int32_t, 2> ks{};
    getimc(un, "KSNT", ks, 2, 1, 2, 1, lname, errmes);
    std::array<double, 3> si{};
    // SIDN is a vector of three, described as a 15-dimensional array whose other sizes are 1, read
    // from position 1 in every dimension.
    const std::array<std::int64_t, 15> dims{3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    const std::array<std::int64_t, 15> st{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    getv3dvc(un, "SIDN", dims, 3, array_view<double>(si.data(), si.size()), 1, st, dims, false, lname, errmes);
    // What the master sent must fit this run.
    const bool shares_ok = si[0] >= 0.0 && si[0] <= si[2] && si[2] <= 1.0;
    // The step number must lie in 1 to nsint, where an nsint below 1 counts as 1: with nsint = 4,
    // 5 stops the run. The shares must satisfy 0 <= si[0] <= si[2] <= 1; a NaN in either fails the
    // comparisons and stops it too.
    if (ks[0] < 1 || ks[0] > std::max<std::int32_t>(nsint, 1) || !shares_ok) {
      stop_with(errmes, "E-Servant job file does not fit this run", user_err_id);
      return;
    }
    out.ksinttodo = ks[0];
    out.ksintatouse = ks[1];
    // The two step numbers go to the shared servant state as well as to `out`.
    sl.thisslaveksint = ks[0];
    sl.thisslaveksinta = ks[1];
    out.sidone = si[0];
    out.silen = si[1];
    out.sitot = si[2];
    if (act == "rest") {
      out.mastercpdoac = read_flag(un, "CPDA", "E-Unexpected integer value for MasterCPDOAC", errmes);
      out.lhsnz1 = read_one(un, "LNZ1", errmes);
      std::array<std::int32_t, 3> nz{};
      getimc(un, "NZBG", nz, 3, 1, 3, 1, lname, errmes);
      out.mmnzmaster = nz[0];
      out.mmnz1master = nz[1];
      out.mmnz2master = nz[2];
      out.use48 = read_flag(un, "US48", "E-Unexpected value for USE48", errmes);
      Dxinc5& d5 = dxinc5();
      // The values go straight into `cumcol`, totrow rows by nsubto + 1 columns (4 columns for
      // nsubto = 3). So `nsubto` must be set and `cumcol` sized before a "rest" call.
      getrmc(un, "MSTS", d5.cumcol.all(), static_cast<std::int32_t>(d5.cumcol.n1),
             static_cast<std::int32_t>(d5.cumcol.n2), totrow, d5.nsubto + 1, lname, errmes);
      out.piv2lh2valid = read_flag(un, "P2L2", "E-Unexpected value for PIV2LH2Valid", errmes);
    }
  }
  // The file is kept because every call opens it afresh, and a later action may need it again.
  clseq(un, "keep", errmes);
  hvunit("end", un, errmes);

  hvseha(eha, errmes);
  hvsefo(efo, errmes);
}

// The zeros and the throwaway record do no harm, as the "cmffile" branch uses none of them and
// leaves its result in `mastercmffile`.
void mgrjsl_cmffile(std::string& errmes) {
  JobFileValues unused;
  mgrjsl("cmffile", 0, 0, unused, errmes);
}

}  // namespace hv
