// The model program's own command-line options.
#include "run/command_line_options.h"

#include <algorithm>
#include <array>
#include <vector>

#include "core/callstack.h"
#include "core/numtext.h"
#include "core/output.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/termination.h"
#include "core/textfield.h"
#include "core/words.h"
#include "model/mgbas1.h"
#include "run/main_program.h"
#include "run/mslave.h"
#include "run/servant_names.h"

namespace hv {

namespace {

// Puts the text into the main program's errmes first, since both stop calls below read it from
// there. A mistake in what was typed keeps the default class; parameter passes prog_err_id for its
// digit check.
[[noreturn]] void stop(std::string_view text, std::int32_t cls = user_err_id) {
  std::string& errmes = main_program().errmes;
  tf_set_message(errmes, text);
  error_stop(mgprog::kProgramKind, errmes, cls);
  hvstop(errmes);
}

std::string num(std::int32_t n) { return std::to_string(n); }

// The value of an option that must be an unsigned integer.
std::int32_t int_value(const OptionWord& w, std::string_view what) {
  // isint is also false for a word without "=" and for a blank value, so "-si", "-si=" and
  // "-si=2.5" end here alike.
  if (!w.isint) stop("E-" + std::string(what) + " string not a positive integer");
  return w.ival;
}

// "-p<d>=value": Command-file parameter d.
void parameter(const OptionWord& w, std::int32_t length) {
  // The value field is blank both for "-p1" and for "-p1=", so one test covers the two.
  if (tf_len_trim(w.value) == 0) {
    hv_to_out('t', 0, "%% Expecting \"=\" when using command-line parameters, for example -p1=10.5.");
    stop("E-Expecting \"=\" when using command-line parameters");
  }
  // Starts outside the accepted range, so the check below fails unless the conversion puts a digit
  // here.
  std::int32_t d = -1;
  hvchti(std::string_view(w.name).substr(1, 1), d, main_program().errmes);
  if (d < 0 || d > 9) stop("E-Expect TMPI3 between 0 and 9", prog_err_id);
  Mgbas1& b = mgbas1();
  const auto k = static_cast<std::size_t>(d);
  tf_assign(b.cmfparam[k], w.value);
  b.cmfparamset[k] = true;
  // Takes the four characters of "-p1=" off the typed length: "-p1=10.5" has 8 characters and
  // leaves 4. The length is kept because the stored value is blank-padded.
  b.lencmfparam[k] = length - 4;
}

// A least-accuracy option: the integer value is taken as it is (-1 when it
// is none).
void least_figures(const OptionWord& w, bool& set, std::int32_t& value, std::string_view label) {
  // The flag is set even when no integer was given, so a reader can meet set with the value -1, as
  // after a bare "-minvf".
  set = true;
  value = w.ival;
  hv_to_out('t', 0, " [Set ", std::string(label), "=", num(value), " on command line]");
}

// "-servant<n>=<folder>".
void servant_option(const OptionWord& w) {
  MslaveState& sl = mslave();
  // 1.
  const char n = w.name[7];
  if (n != '1' && n != '2' && n != '3') stop("E-Unexpected -servantx on command line");
  sl.thisslavekmstsl = n - '0';
  // 2.
  sl.isslave = true;
  // Active just for the check that follows, which may stop the run; it is switched off again
  // before servant_start.
  activate_error_handling("IsSlave");
  // 3.
  if (!w.hasval) stop("E-Expect \"=\" after -servantx on command line");
  // 4. The servant start marks the run as a servant once more.
  deactivate_error_handling("IsSlave");
  servant_start(sl.thisslavekmstsl, tf_trim(w.value), main_program().errmes);
}

// The second pass over one option word.
void act_on(const OptionWord& w, std::int32_t length) {
  // Tries the numbered parameters first and then compares the name with each known option. Names
  // are compared in lower case. A word without "=" was not lowered by the first pass, so it
  // matches only when typed that way.
  MainProgram& mp = main_program();
  std::string& errmes = mp.errmes;
  const std::string_view name = tf_trim(w.name);
  bool isdigit = false;
  // Just a two-character name can be a parameter, so "p1" goes to parameter while "nps" or "p12"
  // fall through to the comparisons below.
  if (name.size() == 2 && name[0] == 'p') hvisdg(name[1], isdigit, errmes);
  if (isdigit) {
    parameter(w, length);
    return;
  }
  Mgbas1& b = mgbas1();
  SolutionCommandLine& cl = mp.ondf.cl;
  CommandLineFlags& fl = mp.clflags;
  if (name == "newcmf") {
    b.newcmfsetcommandline = true;
    tf_assign(b.newcmfnamecommandline, w.value);
  } else if (name == "si") {
    cl.numsubintset = true;
    cl.numsubint = int_value(w, "si");
  } else if (name == "meth") {
    cl.solutionmethodset = true;
    // The field keeps its own width, so a longer word is cut: "gragg2xyz" is stored as "gragg2".
    tf_assign(cl.solutionmethod, w.value);
  } else if (name == "shm") {
  } else if (name == "nrp") {
    fl.norupiv = true;
  } else if (name == "aa") {
    cl.automaticaccuracyset = true;
  } else if (name == "ap") {
    cl.autaccpercentset = true;
    bool ok = false;
    // At least one character is passed on, so a blank value reaches hvchtr as a blank and not as
    // an empty text.
    const std::size_t len = std::max<std::size_t>(tf_len_trim(w.value), 1);
    hvchtr(std::string_view(w.value).substr(0, len), ok, cl.autaccpercent, errmes);
    if (!ok) stop("E-ap string not a positive integer");
  } else if (name == "af") {
    cl.autaccfiguresset = true;
    cl.autaccfigures = int_value(w, "af");
  } else if (name == "ac") {
    cl.autacccriterionset = true;
    tf_assign(cl.autacccriterion, w.value);
  } else if (name == "minvf") {
    least_figures(w, b.minvfacesetcommandline, b.minvfaceintcommandline, "MinVFaceInt");
  } else if (name == "mindf") {
    least_figures(w, b.mindfacesetcommandline, b.mindfaceintcommandline, "MinDFaceInt");
  } else if (name == "minoallvf") {
    least_figures(w, b.minoallvfacesetcommandline, b.minoallvfaceintcommandline, "MinOALLVFaceInt");
  } else if (name == "minoalldf") {
    least_figures(w, b.minoalldfacesetcommandline, b.minoalldfaceintcommandline, "MinOALLDFaceInt");
  } else if (name.substr(0, 6) == "aaflsi") {
    // The prefix test lets in any name that starts this way. The value is checked first, then
    // names other than the two known ones are refused.
    int_value(w, "aaflsi");
    if (name != "aaflsi" && name != "aaflsia") stop("E-Unexpected AAFLSI word:" + std::string(name));
  } else if (name == "aafllast") {
  } else if (name == "csifludexsi") {
    const std::int32_t n = int_value(w, "csifludexsi");
    hv_to_out('t', 0, " [CSIFLUDEXSI set to ", num(n), " (command line)]");
  } else if (name == "csiflud") {
    // There is room for more numbers than the two wanted, so that "2,3,4" shows up as a count of 3
    // and is refused rather than cut to two.
    std::array<std::int32_t, 20> v{};
    std::int32_t count = 0;
    bool ok = false;
    hvpli(tf_trim(w.value), 20, count, v, ok, errmes);
    if (!ok || count != 2) stop("E-Expect two integers after \"-csiflud=\"");
    hv_to_out('t', 0, " [CSIFLUD set to KSINT=", num(v[0]), ", KMSTSL=", num(v[1]), " (command line)]");
  } else if (name == "tr") {
    fl.lutrans = true;
  } else if (name == "m28") {
    fl.usesu12 = true;
  } else if (name == "nosim") {
    fl.nosim = true;
  } else if (name == "nps") {
    fl.novodurar = true;
  } else if (name == "udc") {
    cl.udcset = true;
  } else if (name == "steps") {
    cl.stepsset = true;
    tf_assign(cl.steps, w.value);
  } else if (name == "msc") {
    cl.multistepcalcsset = true;
    tf_assign(cl.multistepcalcs, w.value);
  } else if (name == "deb") {
    const std::int32_t n = int_value(w, "deb");
    // The range is tested before the number is used as an index; 0 is refused too, as the switches
    // are numbered from 1.
    if (n < 1 || n > mmdebg) stop("E-\"-deb=\" value out of range");
    mgdebg().at(n) = 1;
    hv_to_out('t', 0, "[DEBG(", num(n), ") set (from command line)]");
  } else if (name == "serv1" || name == "serv2") {
    mp.cmfargs.ismastersetcommandline = true;
    mp.cmfargs.numberslavessetcommandline = name == "serv1" ? 1 : 2;
  } else if (name == "likeserv1" || name == "likeserv2") {
  } else if (name.substr(0, 7) == "servant") {
    // Reached after the exact names "serv1" and "serv2"; servant_option itself looks at the
    // character behind the prefix.
    servant_option(w);
  } else {
    stop("E-Unexpected option on command line: " + std::string(name));
  }
}

}  // namespace

OptionWord split_option_word(const std::string& word) {
  OptionWord w;
  // After the fit even an empty word has a first character, a blank, so the dash test below can
  // index it.
  const std::string full = tf_fit(word, 512);
  if (full[0] != '-') return w;
  w.isopt = true;
  tf_assign(w.name, std::string_view(full).substr(1));
  // The first "=" divides the word, so a value may hold more of them: "-a=b=c" gives the name "a"
  // and the value "b=c".
  const std::size_t k = full.find('=');
  if (k == std::string::npos) return w;
  w.hasval = true;
  std::string errmes(70, ' ');
  // Leaves out the dash and the "=": in "-si=3" k is 3, so two characters are taken from position
  // 1. Only the name is lowered; the value keeps its case, as file names and texts need.
  std::string name = tf_fit(std::string_view(full).substr(1, k - 1), 512);
  mqtrcs(name, "lower", errmes);
  w.name = name;
  tf_assign(w.value, std::string_view(full).substr(k + 1));
  if (tf_len_trim(w.value) > 0) hvctip(tf_trim(w.value), w.isint, w.ival, errmes);
  // Puts -1 back whatever the conversion left, because least_figures takes ival without looking at
  // isint.
  if (!w.isint) w.ival = -1;
  return w;
}

// Checks that options are allowed, splits the words, acts on the options in typed order, and then
// refuses what is left over. When an option is repeated, the later one overwrites the value of the
// earlier.
void mgcmdopts() {
  static constexpr char kName[] = "MGCMDOPTS";
  CallName cn(kName);
  Hvbas1Variables& bas = hvbas1();
  const std::int32_t nwords = bas.pgnumotherwordscommandline;
  const auto word = [&bas](std::int32_t i) -> std::string& {
    return bas.pgotherwordscommandline[static_cast<std::size_t>(i)];
  };

  // Options need a Command file, unless the run is a servant.
  if (nwords >= 1 && !bas.cmfcml) {
    // Looks at the first word alone, at its first 8 characters and in lower case, so a servant
    // start without a Command file has to begin with its servant option.
    if (lower_ascii(tf_fit(word(0), 8)) != "-servant") stop("E-Options on command line allowed only if also have \"-cmf\"");
  }

  // Pass 1.
  std::vector<OptionWord> words;
  for (std::int32_t i = 0; i < nwords; ++i) words.push_back(split_option_word(word(i)));
  // Pass 2.
  for (std::int32_t i = 0; i < nwords; ++i) {
    const OptionWord& w = words[static_cast<std::size_t>(i)];
    // Passes the length recorded at start-up, since the word itself is padded with blanks and
    // parameter needs the typed length.
    if (w.isopt) act_on(w, bas.lenpgotherwordscmdline[static_cast<std::size_t>(i)]);
  }

  // The words without a dash go to the front, in their order.
  std::int32_t plain = 0;
  // Moves go to a lower index, so no unread word is overwritten. With "a", "-si=3", "b" the third
  // word moves to index 1 and plain ends at 2. The lengths move along with their words.
  for (std::int32_t i = 0; i < nwords; ++i) {
    if (words[static_cast<std::size_t>(i)].isopt) continue;
    if (plain != i) {
      word(plain) = word(i);
      bas.lenpgotherwordscmdline[static_cast<std::size_t>(plain)] =
          bas.lenpgotherwordscmdline[static_cast<std::size_t>(i)];
    }
    ++plain;
  }
  // A servant may be left with an error redirection, "2>" and the word after it. Other plain words
  // stop the run, and so does this pair when the run is not a servant.
  const bool servant_redirect = plain == 2 && tf_equal(word(0), "2>");
  if (plain != 0 && !(mslave().isslave && servant_redirect)) stop("E-Found unknown options on command line");

  const Mgdebg& dbg = mgdebg();
  // Read after the options were acted on, so switches from this command line count. With just one
  // of 100 and 148 on, nothing is printed.
  if (dbg.on(47)) {
    if (dbg.on(100) && dbg.on(148)) {
      hv_to_out('t', 0, " ** DEBG(100,148) set so get Rel 9 reuse of pivots strategy. **");
    } else if (!dbg.on(100) && !dbg.on(148)) {
      hv_to_out('t', 0, " ** [Now using Release 10 reuse of pivots strategy.] **");
    }
  }
}

}  // namespace hv
