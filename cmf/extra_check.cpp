// The check of the Command file's extra statements and its work files.
#include "cmf/extra_check.h"

#include <array>
#include <string_view>

#include "cmf/hvcm.h"
#include "cmf/lookup.h"
#include "core/callstack.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "model/mqmgcom1.h"
#include "sys/close.h"
#include "sys/echo_switches.h"
#include "sys/filenames.h"
#include "sys/open.h"
#include "sys/run_files.h"
#include "sys/tempnames.h"
#include "sys/units.h"

namespace hv {
namespace {

// No statement is ever in error while the parsers are still to come.
bool semok = true;

// The work file of code `code`: the Command file's root name with its
// suffix, else a temporary name.
std::string work_file_name(std::string_view code, std::string& errmes) {
  // hvsuf fills a four-character field and lsuf says how many of them count, so both uses below
  // cut the suffix to lsuf and drop its padding.
  std::string suffix(4, ' ');
  std::int32_t lsuf = 0;
  hvsuf(code, suffix, lsuf, errmes);
  // The temporary name is made first and stands unless mgcmrt reports a root, so the result holds
  // a name in either case.
  std::string name(512, ' ');
  hvtmpn(std::string_view(suffix).substr(0, static_cast<std::size_t>(lsuf)), name, errmes);
  bool ok = false;
  std::string root(512, ' ');
  std::int32_t lroot = 0;
  mgcmrt(ok, root, lroot, errmes);
  // A root "sim" with lroot 3 and a suffix ".abc" with lsuf 4 give "sim.abc". Both cuts matter,
  // since blanks left in root would separate it from the suffix.
  if (ok) tf_assign(name, root.substr(0, static_cast<std::size_t>(lroot)) + suffix.substr(0, static_cast<std::size_t>(lsuf)));
  return name;
}

// The parsers of the extra statements.
[[noreturn]] void parser_not_built(const char* name, std::string& errmes) {
  CallName cn(name);
  tf_set_message(errmes, std::string("E-") + name + " not built yet");
  error_stop(name, errmes, prog_err_id);
}

}  // namespace

// Opens both work files or stops. The caller must have put a unit in infun already, while exsun
// gets its unit here. The flags exsop and infop come back through the references, so the caller
// knows which units are open.
void mgpebg(std::int32_t& exsun, bool& exsop, std::int32_t& infun, bool& infop, std::string& errmes) {
  static constexpr char kName[] = "MGPEBG";
  CallName cn(kName);
  // The switch is turned off around both opens and on again only after the second one succeeds. An
  // open that fails ends the run in error_stop before that, so a new exit between the two calls
  // would have to restore it.
  hvsefo(false, errmes);
  std::string desc = "EXSUN";
  hvuni2("new", exsun, desc, errmes);
  // The EXS file is unformatted and the INF file below is formatted, so records written to one
  // cannot be read in the manner of the other.
  opflpn(exsun, work_file_name("exs", errmes), "new", "unformatted", exsop, errmes);
  if (!exsop) {
    tf_set_message(errmes, "E-Unable to open EXS file");
    error_stop(kName, errmes, user_err_id);
  }
  opflpn(infun, work_file_name("inx", errmes), "new", "formatted", infop, errmes);
  if (!infop) {
    tf_set_message(errmes, "E-Unable to open INF file");
    error_stop(kName, errmes, user_err_id);
  }
  hvsefo(true, errmes);
  // semok lives at file level and outlasts a call, so each check must start by setting it back to
  // true.
  semok = true;
}

// Ends what mgpebg began: the INF file goes, the EXS file stays open for later use. Call it only
// after mgpebg has opened both units.
void mgpend(std::int32_t exsun, bool exsuse, std::int32_t infun, bool& infop, std::string& errmes) {
  static constexpr char kName[] = "MGPEND";
  CallName cn(kName);
  // The INF file is deleted before semok is tested, so it is also gone when the run stops for
  // errors.
  clseq(infun, "delete", errmes);
  // Keeps the caller's flag in step with the unit, which is closed from here on.
  infop = false;
  if (!semok) {
    hv_to_out('t', 0,
              "\\\\n %% Stopping because errors have been found in\\\\n  the \"extra\" MERQO-like statements on the "
              "Command file.");
    tf_set_message(errmes, "E-Errors found in \"extra\" statements on Command file");
    error_stop(kName, errmes, user_err_id);
  }
  // Action records come only from the parsers, which stop before any.
  if (exsuse) hvrew(exsun, errmes);
}

// Opens the work files, looks at the first word of each statement not yet taken, then closes down
// through mgpend and checks the VoduRar marks. The first extra statement found ends the run,
// whether or not such statements are allowed, so the later steps run only when there is none.
void mgpeac(std::int32_t& exsun, bool& exsop, bool& exsuse, bool allexs, std::int32_t, std::string& errmes) {
  static constexpr char kName[] = "MGPEAC";
  CallName cn(kName);
  hv_to_out('t', 0, "\\\\n [Starting to check \"extra\" statements on the Command file.]\\\\n");
  std::int32_t infun = 0;
  std::string desc = "INFUN";
  // mgpebg opens the INF file on this unit but does not choose it, so the unit must be set before
  // that call.
  hvuni2("new", infun, desc, errmes);
  bool infop = false;
  mgpebg(exsun, exsop, infun, infop, errmes);
  // Pairs each keyword with the parser named in the stop message. The keywords xwrite and xdisplay
  // share one parser.
  static constexpr std::array<std::pair<std::string_view, const char*>, 7> kParsers{{{"xfile", "MGPEFL"},
                                                                                      {"xset", "MGPEST"},
                                                                                      {"xsubset", "MGPESS"},
                                                                                      {"xwrite", "MGPE3T"},
                                                                                      {"xdisplay", "MGPE3T"},
                                                                                      {"xtransfer", "MGPETR"},
                                                                                      {"xvodurar", "MQSPS"}}};
  Hvcm& cm = hvcm();
  std::string word(12, ' ');
  for (std::int32_t n = 1; n <= cm.ncm; ++n) {
    // A negative mark means that a reader has already taken the statement. Statements count from 1
    // and the vector from 0, hence n - 1.
    if (cm.cmst[static_cast<std::size_t>(n - 1)] < 0) continue;
    // nextp starts again at 0 for each statement; a value left from the one before would belong to
    // other text.
    std::int32_t nextp = 0;
    cmgnwc(cm, word, n, 1, nextp, 0, errmes);
    for (const auto& [w, parser] : kParsers) {
      // The comparison is exact, so a keyword matches only if word holds it in lower case.
      if (tf_trim(word) != w) continue;
      // Permission is tested before the parser is reached, so a user who may not have extra
      // statements here is told how to rerun and gets a user error, not a program error.
      if (!allexs) {
        hv_to_out('t', 0,
                  "\\\\n Cannot have \"extra\" statements here.\\\\n (These can only be allowed if you rerun "
                  "MERQO\\\\n  without selecting option NXS at the Code stage.)");
        tf_set_message(errmes, "E-Extra statements not allowed");
        error_stop(kName, errmes, user_err_id);
      }
      parser_not_built(parser, errmes);
    }
  }
  mgpend(exsun, exsuse, infun, infop, errmes);
  // The VoduRar marks of every set and subset.
  Mqmgcom1& m = mqmgcom1();
  // Bad marks are gathered over both loops and the stop comes after them, so one run reports every
  // bad set and subset.
  bool bad = false;
  const auto q = [](char c) { return std::string("\"") + c + "\""; };
  for (std::int32_t i = 1; i <= m.numst; ++i) {
    const char c = m.stvodurar[static_cast<std::size_t>(i - 1)];
    // Only lower-case 'y' and 'n' pass. A blank mark for set 3 is reported as STVODURAR(3)=" ".
    if (c == 'y' || c == 'n') continue;
    bad = true;
    hv_to_out('t', 0, " \\\\n %% STVODURAR(", std::to_string(i), ")=", q(c), " - bad value - STNAM here is \"",
              std::string(tf_trim(m.stnam[static_cast<std::size_t>(i - 1)])), "\"");
  }
  for (std::int32_t i = 1; i <= m.numss; ++i) {
    const char c = m.ssvodurar[static_cast<std::size_t>(i - 1)];
    if (c == 'y' || c == 'n') continue;
    bad = true;
    hv_to_out('t', 0, " \\\\n %% SSVODURAR(", std::to_string(i), ")=", q(c), " - bad value");
    // ssltsn and ssbgsn hold set numbers counted from 1, so name subtracts 1 and needs a number
    // from 1 up.
    const auto name = [&](std::int32_t s) { return std::string(tf_trim(m.stnam[static_cast<std::size_t>(s - 1)])); };
    hv_to_out('t', 0, " STNAM(LITSN)=\"", name(m.ssltsn[static_cast<std::size_t>(i - 1)]), "\" and STNAM(BIGSN)=\"",
              name(m.ssbgsn[static_cast<std::size_t>(i - 1)]), "\" here");
  }
  if (bad) {
    tf_set_message(errmes, "E-Bad ST/SSVODURAR - see earlier messages");
    error_stop(kName, errmes, prog_err_id);
  }
  hv_to_out('t', 0, "\\\\n [Finished checking \"extra\" statements on the Command file.]\\\\n");
}

}  // namespace hv
