// The values-dump file of a run and the scratch files of single
// coefficients.
#include "model/value_dumps.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "cmf/data_files.h"
#include "cmf/options_menu.h"
#include "cmf/result_units.h"
#include "cmf/run_settings.h"
#include "core/callstack.h"
#include "core/numtext.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "model/coef_read.h"
#include "model/coef_write.h"
#include "model/full_arg_sets.h"
#include "model/mgbas1.h"
#include "model/mqmgcom1.h"
#include "model/pass_state.h"
#include "sys/close.h"
#include "sys/filenames.h"
#include "sys/open.h"
#include "sys/units.h"

namespace hv {
namespace {

constexpr std::size_t kHeaderLength = 40;
constexpr std::size_t kLongNameLength = 1024;

std::size_t at(std::int32_t n) { return static_cast<std::size_t>(n - 1); }

// The abort keeps the noreturn promise: returning from such a function would be undefined
// behaviour, and callers have no code for that case.
[[noreturn]] void stop(const char* routine, std::string& errmes, std::string_view text, std::int32_t cls) {
  tf_set_message(errmes, text);
  error_stop(routine, errmes, cls);
  std::abort();
}

}  // namespace

// In subinterval 2, calculation 1, step 5, coefficient 12 gives "I2M1S5C12", or "I2M1AP5C12" in
// the approximate run. A VoduRar job gives "PSJS5C12", without subinterval and calculation.
std::string dump_header_name(char kind, std::int32_t n) {
  const Mgrun1& run = mgrun1();
  std::string name = psimmod1().vodurarjob
                         ? std::string("PSJ")
                         : "I" + std::to_string(run.ksinta) + "M" + std::to_string(run.kmstsl);
  name += (run_settings().cpdoap ? "AP" : "S") + std::to_string(run.kstepa);
  name += kind + std::to_string(n);
  if (name.size() > kHeaderLength) name.resize(kHeaderLength);
  return name;
}

void mgdcuvalls(std::string_view csvctp, std::string& errmes) {
  CallName cn("MGDCUVALLS");
  const Mqmgcom1& m = mqmgcom1();
  // The dump unit must already be open; this routine neither opens nor closes it, so later steps
  // can add to the same file.
  const std::int32_t unit = engine_work_files().dumpcuvallstepsunit;
  if (csvctp == "cs" || csvctp == "uc") {
    const bool current = csvctp == "cs";
    // The csvodurar mark of coefficients to leave out of a "cs" dump: 'y' normally, but 'n' during
    // VoduRar pass 3, when only the others are dumped.
    const char notthere = psimmod1().vodurarpass3 ? 'n' : 'y';
    for (std::int32_t n = 1; n <= m.numcs; ++n) {
      if (m.cssmch[at(n)] == 'n') continue;
      if (current ? !m.csisallocated[at(n)] || m.csvodurar[at(n)] == notthere : m.csiufm[at(n)] != 'y') continue;
      mgwcuvv(csvctp, n, "har", unit, dump_header_name(current ? 'C' : 'U', n), tf_fit(m.csnam[at(n)], kLongNameLength),
              false, false, errmes);
    }
  } else if (csvctp == "vc") {
    for (std::int32_t n = 1; n <= m.numvc; ++n) {
      const char st = m.vcstat[at(n)];
      if (st != 'b' && st != 'c') continue;
      mgwcuvv("vc", n, "har", unit, dump_header_name('V', n), tf_fit(m.vcnam[at(n)], kLongNameLength), false, false,
              errmes);
    }
  } else {
    stop("MGDCUVALLS", errmes, "E-Unexpected CSVCTP: " + std::string(csvctp), prog_err_id);
  }
}

// Each call takes a unit, opens the file, moves the values and gives the unit back. Both
// directions build the same path and header from the coefficient, so "r" finds what "w" wrote.
void mgrwcsscr(std::string_view action, std::int32_t thiscsno, std::string& errmes) {
  CallName cn("MGRWCSSCR");
  const bool writing = action == "w";
  if (!writing && action != "r") stop("MGRWCSSCR", errmes, "E-Unexpected ACTION: " + std::string(action), prog_err_id);
  std::int32_t unit = 0;
  std::string desc = "scrun ";
  hvuni2("new", unit, desc, errmes);

  const Mqmgcom1& m = mqmgcom1();
  const std::string& csnam = m.csnam[at(thiscsno)];
  // A blank name still counts as one character, so the file name never starts directly with
  // ".har".
  const std::size_t len = std::max<std::size_t>(tf_trim(csnam).size(), 1);
  std::string path(512, ' ');
  hvflpn(tf_trim(mgbas1().progscratchdir), csnam.substr(0, len) + ".har", path, errmes);
  bool openok = false;
  // Reading opens an existing file, so a "w" for the same coefficient must have come before; a
  // failed open stops the run.
  opflpn(unit, tf_trim(path), writing ? "new" : "old", "header", openok, errmes);
  if (!openok) stop("MGRWCSSCR", errmes, "E-Did not open scratch file", user_err_id);

  // Twelve characters hold any 32-bit number, whose longest text has 11. The header is then cut to
  // the digits, so coefficient 12 gets "12".
  std::string header(12, ' ');
  std::int32_t hlen = 0;
  hvpitc(thiscsno, header, hlen, errmes);
  header.resize(static_cast<std::size_t>(hlen));
  const std::array<std::int32_t, 15> none{};
  if (writing) {
    mgwcvva("cs", thiscsno, false, "har", unit, header, csnam, false, " ", " ", false, OutArrays{}, false, none, none,
            false, m.numss, errmes);
  } else {
    std::int32_t nind = 0;
    std::array<std::int32_t, 15> sets{};
    // Reading needs the argument sets spelled out, unlike writing above; full sets with zero
    // element numbers restore the whole coefficient.
    getfullargsetno("cs", thiscsno, nind, sets, errmes);
    const Psimmod1& p = psimmod1();
    std::string txoo;
    mgrdpcu(unit, "h", header, "cs", thiscsno, sets, none, p.vodurarpass1 || p.vodurarpass2 || p.vodurarpass3,
            mgchel().chstel, true, txoo, errmes);
  }
  // The file is kept on closing, as the values written by "w" must still be there for a later "r".
  clseq(unit, "keep", errmes);
  hvuni2("end", unit, desc, errmes);
}

}  // namespace hv
