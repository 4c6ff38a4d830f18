// The check of the Command file's extra statements and its work files.
#include "extra/extra_check.h"

#include <array>
#include <cstring>

#include "cmf/hvcm.h"
#include "cmf/lookup.h"
#include "core/callstack.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/termination.h"
#include "core/textfield.h"
#include "extra/dispatch.h"
#include "extra/scanner.h"
#include "extra/table_room.h"
#include "extra/vodurar_statement.h"
#include "extra/write_storage.h"
#include "model/engine_counts.h"
#include "model/mqmgcom1.h"
#include "model/mqunits.h"
#include "model/semantic_error.h"
#include "sys/close.h"
#include "sys/echo_switches.h"
#include "sys/fileio.h"
#include "sys/interruption.h"
#include "sys/filenames.h"
#include "sys/open.h"
#include "sys/output_check.h"
#include "sys/units.h"

namespace hv {

namespace {

std::size_t at(std::int32_t n) { return static_cast<std::size_t>(n - 1); }

// A unique new file in the TEMP folder with the suffix of `code`, named
// like no file of the run.
std::string work_file_name(std::string_view code, std::string& errmes) {
  std::string suffix(4, ' ');
  std::int32_t lsuf = 0;
  hvsuf(code, suffix, lsuf, errmes);
  return own_temp_file(std::string_view(suffix).substr(0, static_cast<std::size_t>(lsuf)), errmes);
}

[[noreturn]] void stop(const char* routine, std::string& errmes, std::string_view text, std::int32_t type) {
  tf_set_message(errmes, text);
  error_stop(routine, errmes, type);
  std::abort();
}

// The VoduRar marks of every set and subset, the model's own included.
void check_vodurar_marks(std::string& errmes) {
  Mqmgcom1& m = mqmgcom1();
  bool bad = false;
  const auto q = [](char c) { return std::string("\"") + c + "\""; };
  const auto name = [&](std::int32_t s) { return std::string(tf_trim(m.stnam[at(s)])); };
  for (std::int32_t i = 1; i <= m.numst; ++i) {
    const char c = m.stvodurar[at(i)];
    if (c == 'y' || c == 'n') continue;
    bad = true;
    hv_to_out('t', 0, " \\\\n %% STVODURAR(", std::to_string(i), ")=", q(c), " - bad value - STNAM here is \"",
              name(i), "\"");
  }
  for (std::int32_t i = 1; i <= m.numss; ++i) {
    const char c = m.ssvodurar[at(i)];
    if (c == 'y' || c == 'n') continue;
    bad = true;
    hv_to_out('t', 0, " \\\\n %% SSVODURAR(", std::to_string(i), ")=", q(c), " - bad value");
    hv_to_out('t', 0, " STNAM(LITSN)=\"", name(m.ssltsn[at(i)]), "\" and STNAM(BIGSN)=\"", name(m.ssbgsn[at(i)]),
              "\" here");
  }
  if (bad) stop("MGPEAC", errmes, "E-Bad ST/SSVODURAR - see earlier messages", prog_err_id);
}

}  // namespace

void exs_record(std::int32_t exsun, std::string_view actp, std::int32_t igno, std::string& errmes) {
  char group[4];
  const std::uint32_t v = static_cast<std::uint32_t>(igno);
  for (int k = 0; k < 4; ++k) group[k] = static_cast<char>((v >> (8 * k)) & 0xff);
  const std::string code = tf_fit(actp, 2);
  const int ios = fio::write_record_parts(exsun, {"    ", code, std::string_view(group, 4)});
  if (ios != 0) error_stop("MGPEAC", errmes, write_err_id, ios, exsun);
}

void mgpebg(std::int32_t& exsun, bool& exsop, std::int32_t infun, bool& infop, std::string& errmes) {
  static constexpr char kName[] = "MGPEBG";
  CallName cn(kName);
  hvsefo(false, errmes);
  std::string desc = "EXSUN";
  hvuni2("new", exsun, desc, errmes);
  // Each made (its name is taken by making it) and recorded with no
  // interruption between.
  {
    const InterruptionHold hold;
    const std::string exs = work_file_name("exs", errmes);
    opflpn(exsun, exs, "new", "unformatted", exsop, errmes);
    if (!exsop) stop(kName, errmes, "E-Unable to open EXS file", user_err_id);
    set_file_handle(exsun, "EXS file", "delete");
    add_made_file(exs);
  }
  {
    const InterruptionHold hold;
    const std::string inf = work_file_name("inx", errmes);
    opflpn(infun, inf, "new", "formatted", infop, errmes);
    if (!infop) stop(kName, errmes, "E-Unable to open INF file", user_err_id);
    set_file_handle(infun, "INF file", "delete");
    add_made_file(inf);
  }
  hvsefo(true, errmes);
  mqpflags().semchk = true;
  mqpflags().semok = true;
}

void mgpend(std::int32_t exsun, bool exsuse, std::int32_t infun, bool& infop, std::string& errmes) {
  static constexpr char kName[] = "MGPEND";
  CallName cn(kName);
  clseq(infun, "delete", errmes);
  infop = false;
  hv::infun() = 0;
  if (!mqpflags().semok) {
    hv_to_out('t', 0,
              "\\\\n %% Stopping because errors have been found in\\\\n  the \"extra\" MERQO-like statements on the "
              "Command file.");
    stop(kName, errmes, "E-Errors found in \"extra\" statements on Command file", user_err_id);
  }
  if (!exsuse) return;
  exs_record(exsun, "dn", 0, errmes);
  hvrew(exsun, errmes);
}

void mgpeac(std::int32_t& exsun, bool& exsop, bool& exsuse, bool allexs, std::int32_t el2un, std::string& errmes) {
  static constexpr char kName[] = "MGPEAC";
  CallName cn(kName);
  hv_to_out('t', 0, "\\\\n [Starting to check \"extra\" statements on the Command file.]\\\\n");
  std::int32_t inf = 0;
  std::string desc = "INFUN";
  hvuni2("new", inf, desc, errmes);
  infun() = inf;
  Mqunits& u = mqunits();
  u.eltun = el2un;
  u.recun = 0;
  dxinc5().numin = 0;
  Dxl1& l1 = dxl1();
  l1.dorpax = true;
  l1.mgprog = false;
  mqpflags().semchk = true;
  mqpflags().semok = true;
  Mqsdec& d = mqsdec();
  d.rqszub = 0;
  d.dfvodurar = 'n';
  d.currentvodurar = 'n';
  bool infop = false;
  mgpebg(exsun, exsop, inf, infop, errmes);

  static constexpr std::array<std::string_view, 7> kWords{"xfile",     "xset",     "xsubset", "xwrite",
                                                           "xdisplay", "xtransfer", "xvodurar"};
  static constexpr std::array<std::string_view, 7> kKinds{"fl", "st", "ss", "wr", "ds", "tr", "ps"};
  Hvcm& cm = hvcm();
  Mqmgcom1& m = mqmgcom1();
  std::string word(12, ' ');
  for (std::int32_t n = 1; n <= cm.ncm; ++n) {
    if (cm.st(n) < 0) continue;
    std::int32_t nextp = 0;
    cmgnwc(cm, word, n, 1, nextp, 0, errmes);
    const std::string_view w = tf_trim(word);
    std::size_t k = 0;
    while (k < kWords.size() && w != kWords[k]) ++k;
    if (k == kWords.size()) continue;
    if (!allexs) {
      hv_to_out('t', 0,
                "\\\\n Cannot have \"extra\" statements here.\\\\n (These can only be allowed if you rerun "
                "MERQO\\\\n  without selecting option NXS at the Code stage.)");
      stop(kName, errmes, "E-Extra statements not allowed", user_err_id);
    }
    d.rdcpos = cm.start(n) + std::max<std::int32_t>(1, static_cast<std::int32_t>(w.size()));
    const std::int32_t cmchen = cm.en(n);
    nssbfi().nssbefig = m.numss;
    // Every statement starts outside any VoduRar qualifier of an earlier one.
    d.currentvodurar = d.dfvodurar;
    room_for_groups(m.numig + 1, errmes);
    ++m.numig;
    const std::int32_t g = m.numig;
    d.hvok = true;
    d.hvsyok = true;
    m.igtp[at(g)] = std::string(kKinds[k]);
    m.igtbn[at(g)] = 0;
    m.ncsrig[at(g)] = 0;
    m.igvodurar[at(g)] = d.dfvodurar;
    switch (k) {
      case 0:
        room_for_files(m.numfl + 1, errmes);
        mgpefl(cm, n, cmchen, true, errmes);
        break;
      case 1: {
        room_for_sets(m.numst + 1, errmes);
        const std::int32_t st0 = m.numst;
        mgpest(exsun, exsuse, cm, n, cmchen, true, errmes);
        if (m.numst > st0) {
          m.stvodurar[at(m.numst)] = d.dfvodurar;
          for (std::int32_t s = nssbfi().nssbefig + 1; s <= m.numss; ++s) m.ssvodurar[at(s)] = d.dfvodurar;
        }
        break;
      }
      case 2: {
        room_for_subsets(m.numss + 1, errmes);
        const std::int32_t ss0 = m.numss;
        mgpess(exsun, exsuse, cm, n, cmchen, true, errmes);
        m.ncsrig[at(g)] = 0;
        if (m.numss > ss0) m.ssvodurar[at(m.numss)] = d.dfvodurar;
        break;
      }
      case 3:
      case 4:
        mgpe3t("dx", kKinds[k], exsun, exsuse, cm, n, cmchen, true, errmes);
        break;
      case 5:
        room_for_transfers(m.numtr + 1, errmes);
        mgpetr(exsun, exsuse, cm, n, cmchen, true, errmes);
        m.ncsrig[at(g)] = 0;
        break;
      default: {
        bool eof = false;
        mqsps(eof, cm, n, cmchen, true, errmes);
        m.ncsrig[at(g)] = 0;
        break;
      }
    }
  }
  mgpend(exsun, exsuse, inf, infop, errmes);
  check_vodurar_marks(errmes);
  hv_to_out('t', 0, "\\\\n [Finished checking \"extra\" statements on the Command file.]\\\\n");
}

}  // namespace hv
