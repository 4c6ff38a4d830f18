// The files a run reads, and the opening of an output after the check that
// it replaces none of them.
#include "cmf/run_inputs.h"

#include "cmf/hvreps.h"
#include "core/stop.h"
#include "core/state.h"
#include "core/textfield.h"
#include "core/words.h"
#include "model/mgbas1.h"
#include "run/mslave.h"
#include "sys/fileio.h"
#include "sys/filenames.h"
#include "sys/open.h"
#include "sys/platform_params.h"
#include "sys/switch_getters.h"

namespace hv {

std::vector<std::string> statement_words(const Hvcm& cm, std::int32_t k, std::string& errmes) {
  const std::string_view text = cm.text(k);
  std::vector<std::string> out;
  std::int32_t startp = 1;
  for (;;) {
    bool found = false;
    std::int32_t ts = 0, te = 0;
    hvgnw3(text, startp, false, "", true, found, ts, te, errmes);
    if (!found) return out;
    out.emplace_back(text.substr(static_cast<std::size_t>(ts - 1), static_cast<std::size_t>(te - ts + 1)));
    startp = te + 1;
  }
}

// The Auxiliary file fields hold the stem; the files read carry the suffix.
std::vector<std::string> auxiliary_file_names(std::string& errmes) {
  const Mgbas1& b = mgbas1();
  std::vector<std::string> names;
  if (tf_len_trim(b.axsfil) != 0) names.push_back(std::string(tf_trim(b.axsfil)) + hvsuf_text(b.isdorpax ? "dxs" : "axs", errmes));
  if (tf_len_trim(b.axtfil) != 0) names.push_back(std::string(tf_trim(b.axtfil)) + hvsuf_text(b.isdorpax ? "dxt" : "axt", errmes));
  return names;
}

std::vector<std::string> run_input_files(Hvcm& cm, const LogicalFiles& fl, bool iscmdf, bool cmrtok,
                                         std::string_view cmroot, std::string& errmes) {
  std::vector<std::string> inputs;
  auto add = [&](std::string_view name) {
    if (tf_len_trim(name) != 0) inputs.emplace_back(tf_trim(name));
  };
  // A name of a statement, as the file's reader will take it.
  auto add_named = [&](std::string name) {
    hvreps("cmf", cmrtok, cmroot, name, errmes);
    hvomq(name, errmes);
    add(name);
  };
  add(hvbas1().cmdfil);
  add(program_file());
  if (iscmdf && mslave().isslave) add(mslave().mastercmffile);
  {
    char state = 'n';
    std::int32_t un = 0;
    std::string e(70, ' ');
    hvsti(state, un, e);
    fio::UnitInquiry ui;
    if (un != 0 && fio::inquire_unit(un, ui) == 0 && ui.opened) add(ui.name);
  }
  for (const std::string& aux : auxiliary_file_names(errmes)) add(aux);
  // Statements are read without being taken.
  for (std::int32_t k = 1; k <= cm.ncm; ++k) {
    const std::vector<std::string> w = statement_words(cm, k, errmes);
    if (w.size() < 3) continue;
    const std::string first = lower_ascii(w[0]);
    if (first == "use") {
      // "use <kind> file <name> ;"
      for (std::size_t n = 1; n + 1 < w.size() && n <= 3; ++n) {
        if (lower_ascii(w[n]) != "file") continue;
        add_named(tf_fit(w[n + 1], 512));
        break;
      }
    } else if (first == "file" && w.size() >= 4 && w[2] == "=") {
      // "file <logical> = <name> ;" of an original data file.
      for (std::int32_t i = 1; i <= fl.numfl; ++i) {
        const auto r = LogicalFiles::at(i);
        if (fl.fltyp[r] != "old" || !fl.flsm[r] || !eq_ic(tf_trim(fl.fllnam[r]), w[1])) continue;
        add_named(tf_fit(w[3], 512));
      }
    }
  }
  for (std::int32_t i = 1; i <= fl.numfl; ++i) {
    const auto r = LogicalFiles::at(i);
    if (fl.fltyp[r] != "old" || !fl.flsm[r]) continue;
    add(fl.flstat[r] == 'a' ? fl.flanam[r] : fl.afn(i, 1));
  }
  return inputs;
}

void open_output(std::string_view caller, std::int32_t unit, std::string_view name, std::string_view status,
                 std::string_view ftype, bool& openok, std::string& errmes, OutputKind kind) {
  if (tf_trim(status) != "old") refuse_output_clash(caller, name, errmes, kind);
  opflpn(unit, name, status, ftype, openok, errmes);
}

}  // namespace hv
