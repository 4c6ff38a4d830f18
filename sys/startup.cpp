// Program start-up and the month-name utility.
#include "sys/startup.h"

#include <array>

#include "core/output.h"
#include "core/random.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "sys/basic_options.h"
#include "sys/clock.h"
#include "sys/cmdline.h"
#include "sys/creation.h"
#include "sys/echo_switches.h"
#include "sys/end_policies.h"
#include "sys/oscmd.h"
#include "sys/output_check.h"
#include "sys/prompts.h"
#include "sys/switch_getters.h"
#include "sys/switches.h"
#include "sys/templog.h"
#include "sys/terminal.h"
#include "sys/units.h"

namespace hv {

// Month numbers count from 1 and the table from 0, so month 3 reads kMonths[2], "March", and
// tf_fit pads it to the fixed 12 characters.
std::string inttomonthstr(std::int32_t month) {
  static constexpr std::array<const char*, 12> kMonths = {"January", "February", "March",     "April",
                                                         "May",     "June",     "July",      "August",
                                                         "September", "October", "November", "December"};
  // The range test must come before the subtraction: month 0 would give -1, which the cast to
  // std::size_t turns into a huge index.
  if (month < 1 || month > 12) return std::string(12, ' ');
  return tf_fit(kMonths[static_cast<std::size_t>(month - 1)], 12);
}

namespace {

// Ends the run when the folder name alone reaches the system limit. With a limit of 260, a name of
// 259 bytes passes, while one of 260 stops and the message gives 259 as the most allowed. A folder
// that could not be determined is not tested.
void stop_on_run_folder_past_the_path_limit(std::string& errmes) {
  std::string dir;
  bool found = false;
  hvgetcurrentdirectory(dir, found);
  const std::size_t length = tf_len_trim(dir);
  if (!found || length < system_path_limit()) return;
  hv_to_out('t', 0, "\\\\n %% The run folder '", std::string(tf_trim(dir)), "' has a name of ",
            std::to_string(length), " bytes, more than the system's limit of ",
            std::to_string(system_path_limit() - 1), " for a full file name.");
  hv_to_out('t', 0, " Run the program from a folder with a shorter name.");
  tf_set_message(errmes, "E-Run folder name too long");
  error_stop("HVSTRT", errmes, user_err_id);
}

}  // namespace

void hvstrt(std::string_view prognv, bool menuatstart, std::string_view prname, std::int32_t prveri,
            std::string& errmes) {
  Hvbas1Variables& v = hvbas1();
  // 1.
  tf_set_message(errmes, "");
  // The file openers ask their questions through the line reader.
  install_prompt_hooks();
  // 2.
  hvrun().reset();
  // 3.
  seed_random();
  // 4.
  hvspvi(prveri);
  // The reset has just filled the stores with '?' and -1, so the switch setters have to run after
  // it. This one turns position 2 into a blank.
  hvsapn(" ");
  // 5.
  std::string errch(1, ' ');
  std::int32_t lno = 0, cno = 0, curlno = 0;
  hvstil("b", "n", errch, lno, cno, curlno, errmes);
  // 6.
  hvielaps(v.runstartyear, v.runstartdayno, v.runstartsecondsno, errmes);
  mark_run_start();
  // 7.
  hvsprn(prname, errmes);
  // 8.
  hvsstp(false);
  hvwrn("st", 0);
  std::int32_t unit = 0;
  hvunit("begin", unit, errmes);
  // 9. Defaults, in this order.
  hvslog(false, 0, ' ', errmes);
  // Each default replaces the '?' of the reset, which most getters treat as a bad letter: without
  // hvsfpr, for example, the first hvfprt call would stop the run.
  hvsrec(true, errmes);
  hvsfpr(true, errmes);
  hvscmf(false, errmes);
  // With "n" or false, the unit argument 0 is not stored, here and in the hvssif and hvsrpt calls
  // below; their slots stay as they were.
  hvssti("n", 0, errmes);
  hvssif(false, 0, errmes);
  hvseha("on", errmes);
  hvsefo(true, errmes);
  hvseci(true, errmes);
  hvsrpt(false, 0, errmes);
  hvswer(false, errmes);
  hvstlf(true, errmes);
  hvsclf(true, true, errmes);
  {
    bool off = false;
    std::int32_t none = -100;
    std::string blank = " ";
    hvdfro("so", off, none, blank, errmes);
    hvdfro("se", off, none, blank, errmes);
  }
  hvscmp(errmes);
  {
    std::string dupfat = "d", dupocc = "n";
    hvdphs("s", dupfat, dupocc, 0, errmes);
  }
  // The run folder must be one the system can name in full: every file the
  // run makes is known by its full name, which would be refused.
  stop_on_run_folder_past_the_path_limit(errmes);
  // 10. The record of the run's files starts with the temporary log.
  forget_all_run_files();
  hvtlog(prognv, errmes);
  // 11.
  hvpcml(prname, errmes);
  // 12.
  if (menuatstart || v.sticml || v.logcml || v.loncml) {
    // Without the menu, this step is entered only through a command-line flag, so cmdonly starts
    // true. With the menu it starts false, and a single file or other word on the command line is
    // enough to make it true.
    bool cmdonly = !menuatstart;
    if (v.pgnuminfiles > 0 || v.pgnumoutfiles > 0 || v.pgnumotherwordscommandline > 0) cmdonly = true;
    hvcbop(prognv, true, cmdonly, errmes);
  }
  // 13. The banner.
  echprv(prognv, errmes);
  hvpncd(errmes);
  std::string compiler(6, ' ');
  hvccmp(compiler, errmes);
  std::string version(50, ' ');
  hvccver(version, errmes);
  // Fields of 6 and 50 characters join to 56, so the cut at 50 drops the last 6 of the version
  // text before trailing blanks are trimmed.
  const std::string joined = compiler + version;
  hv_to_out('t', 0, " Compiler = ", std::string(tf_trim(joined.substr(0, 50))));
  hv_echo_omp_info(errmes);
  hv_echo_svn_rev();
  hveopsys(errmes);
  // 14.
  v.arithmeticproblemfatal = true;
  // Zeroed as the last step, so the count starts from 0 when the caller gets control back,
  // whatever the earlier steps did to it.
  v.numberarithmeticproblemsfound = 0;
}

}  // namespace hv
