// Command-file statements of the data checks (check-on-read, duplicate
// headers, random start, set-element syntax), complementarity options and
// automatic shocks, the initial value of coefficients, arithmetic problems,
// VoduRar processing, sparse Header Array writing, servants, the Header
// Array versions written, the homogeneity check and the thread counts:
// steps 5, 7, 9 and 11 of `mgopcf`.
#include <string>

#include "cmf/lookup.h"
#include "cmf/run_switches.h"
#include "cmf/values.h"
#include "core/numtext.h"
#include "core/output.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/str.h"
#include "core/textfield.h"
#include "model/mgbas1.h"
#include "run/mslave.h"
#include "sys/end_policies.h"

namespace hv::opcf {

namespace {

// Looks up Command-file statements and turns them into run settings, echoing most choices.
// One-letter answers come through letter(), free text through text_value(), and yes/no answers
// through cmpyn, which is given the present setting to update. Results go into the run arguments
// of the Call or into global state. A missing statement mostly leaves its setting alone, but a few
// settings, such as the thread counts, are given a value even then. Unacceptable values go to
// stop(), and the code after it relies on that call not returning.
std::string trim(std::string_view s) { return std::string(tf_trim(s)); }

// Gives a blank when the statement is missing, so callers can test for ' ' or let it fall into the
// default of a switch. `opts` lists the letters a statement may answer with, and callers compare
// against just these.
char letter(Call& c, std::string_view key, std::int32_t wrdno, std::string_view opts) {
  bool found = false;
  std::string v(20, ' ');
  cmpsoc(c.cm, key, wrdno, opts, found, v, c.errmes);
  return found ? v[0] : ' ';
}

// A text statement: found and the value in a field of `len` characters.
bool text_value(Call& c, std::string_view key, std::int32_t wrdno, std::size_t len, std::string& value) {
  // The field is filled with blanks first, so callers may look at its first characters even when
  // nothing was typed. The integer and real arguments only complete the call, as cmpsc also serves
  // "i" and "r" statements.
  bool found = false;
  value.assign(len, ' ');
  std::int32_t ival = 0;
  float rval = 0.0f;
  cmpsc(c.cm, key, "c", wrdno, found, value, ival, rval, c.errmes);
  return found;
}

void check_on_read(Call& c) {
  std::string& ch = mgchel().chstel;
  // Each position of chstel belongs to one kind of check: 0 sets, 1 elements, 2 coefficients, 3
  // exact. The field is widened to four so that these indexes are valid.
  if (ch.size() < 4) ch.resize(4, ' ');
  switch (letter(c, "check-on-read exact =", 4, "ywn")) {
    case 'w':
      hv_to_out('t', 0, "\\\\n %% The statement \"check-on-read exact = warn ;\" is not allowed.");
      // The letter w is accepted in the lookup so that it can get a message of its own. There is
      // no break here: if stop() returned, control would run on into the "y" case.
      stop(c, "E-Unexpected check-on-read statement", user_err_id);
    case 'y':
      ch[3] = 'y';
      break;
    case 'n':
      ch[3] = 'n';
      break;
    default:
      break;
  }
  if (const char all = letter(c, "check-on-read all =", 4, "ywn"); all != ' ') {
    // "all" covers the three kinds but not the exact check, which keeps its own answer. Single
    // statements beside it are refused, because they could contradict it and neither would have
    // precedence.
    ch[0] = ch[1] = ch[2] = all;
    std::int32_t num = 0;
    cmgnck(c.cm, "check-on-read", num, c.errmes);
    if (num != 0) {
      hv_to_out('t', 0,
                "\\\\n %% Since is a \"check-on-read all\" statement,\\\\n  cannot have any \"check-on-read "
                "coeff|sets|elem\" ones.");
      stop(c, "E:Check-on-read problem", user_err_id);
    }
  } else {
    // Each statement changes only its own position, so a kind that is not mentioned keeps its
    // earlier value.
    if (const char l = letter(c, "check-on-read sets =", 4, "ywn"); l != ' ') ch[0] = l;
    if (const char l = letter(c, "check-on-read elements =", 4, "ywn"); l != ' ') ch[1] = l;
    if (const char l = letter(c, "check-on-read coefficients =", 4, "ywn"); l != ' ') ch[2] = l;
  }
  // A yes is stored as 'f' for the three kinds, while position 3 keeps its 'y'. For example,
  // "check-on-read all = yes" first gives "yyy" and then "fff"; a 'w' or 'n' is left as it is. The
  // loop also converts a 'y' that was there before these statements were read.
  for (int i = 0; i < 3; ++i)
    if (ch[static_cast<std::size_t>(i)] == 'y') ch[static_cast<std::size_t>(i)] = 'f';
}

void duplicate_headers(Call& c) {
  const char l = letter(c, "duplicate headers =", 4, "dkwi");
  // Without the statement hvdphs is not called, so the handling of duplicates stays as it was.
  if (l == ' ') return;
  std::string dupfat(1, l);
  std::string dupocc(1, ' ');
  hvdphs("s", dupfat, dupocc, 0, c.errmes);
  switch (l) {
    case 'd':
      hv_to_out('t', 0,
                "(Duplicate headers on any file are a fatal error.\\\\n A new file with them will be DELETED.)");
      break;
    case 'k':
      hv_to_out('t', 0, "(Duplicate headers on any file are a fatal error.\\\\n A new file with them will be KEPT.)");
      break;
    case 'w':
      hv_to_out('t', 0, "(Duplicate headers on any file are not a fatal error.\\\\n A warning only will be issued.)");
      break;
    // Only 'i' can arrive here, as the blank has returned above and the other three letters have
    // their own cases.
    default:
      hv_to_out('t', 0,
                "(Duplicate headers on any file are not a fatal error.\\\\n They will be ignored - not even a "
                "warning  will be issued.)");
      break;
  }
}

void complementarity(Call& c) {
  RunSettings& rs = run_settings();
  CmfRunArgs& a = c.a;
  cmpyn(c.cm, "complementarity do_approx_run", rs.cpalsc, "Will do approx run for complementarities",
        "Will not do approx run for complementarities", c.errmes);
  cmpyn(c.cm, "complementarity report_state_changes", a.cprpsc, "Will report state changes for complementarities",
        "Not reporting state changes for complementarities", c.errmes);
  {
    bool found = false;
    std::string cval(80, ' ');
    std::int32_t v = 0;
    float rval = 0.0f;
    cmpsc(c.cm, "complementarity steps_approx_run =", "i", 4, found, cval, v, rval, c.errmes);
    if (found) {
      // A count of 1 is the smallest accepted. Without the statement cpstar keeps its value.
      if (v < 1) stop(c, "E-Must be at least 1 Euler step in approx run", user_err_id);
      a.cpstar = v;
      hv_to_out('t', 0, "\\\\n (Approximate run will use ", std::to_string(v), " Euler steps.)");
    }
  }
  cmpyn(c.cm, "complementarity redo_steps", rs.cprsar, "Will redo steps if state changes during approx run",
        "Will not redo steps if state changes during approx run", c.errmes);
  {
    bool found = false;
    std::string cval(80, ' ');
    std::int32_t ival = 0;
    float v = 0.0f;
    cmpsc(c.cm, "complementarity redo_step_min_fraction =", "r", 4, found, cval, ival, v, c.errmes);
    if (found) {
      // Both ends are allowed: 0 and 0.9 pass, 0.95 stops the run. The test comes before the
      // assignment, so cpslmf never takes a value from outside the range here.
      if (v < 0.0f || v > 0.9f) {
        hv_to_out('t', 0, "\\\\n %% redo_step_min_fraction value must be between zero and 0.9.");
        stop(c, "E-Unexpected redo_step_min_fraction", user_err_id);
      }
      a.cpslmf = v;
      hv_to_out('t', 0, "(Complmentarities: redo_step_min_fraction set at ", str_from_re(v), ".)");
    }
  }
  switch (letter(c, "complementarity state/bound_error =", 4, "fw")) {
    case 'f':
      rs.cpsbef = true;
      hv_to_out('t', 0, "(State/bound errors for complementarities will be fatal.)");
      break;
    case 'w':
      rs.cpsbef = false;
      hv_to_out('t', 0, "(State/bound errors for complementarities will not be fatal.)");
      break;
    default:
      break;
  }
  {
    // The setting says whether to skip the accurate run, the statement whether to do it, so the
    // value is inverted before the lookup and back afterwards. If the statement is missing, the
    // two inversions cancel out.
    bool t = !rs.cpskac;
    cmpyn(c.cm, "complementarity do_acc_run", t, "Will do accurate run for complementarities",
          "Will not do accurate run for complementarities", c.errmes);
    rs.cpskac = !t;
  }
  std::string word;
  if (text_value(c, "complementarity subtotals", 4, 80, word)) {
    // Two letters are compared because both words begin with "a": "Approximate" gives "ap" and
    // "ACC" gives "ac". A single "a" is followed by a blank of the field and is refused.
    const std::string two = lower_ascii(word.substr(0, 2));
    if (two == "ap") {
      rs.cpsubtotonapprox = true;
      hv_to_out('t', 0, "\\\\n (Subtotals will be calculated on approximate run.)");
    } else if (two == "ac") {
      rs.cpsubtotonapprox = false;
      hv_to_out('t', 0, "\\\\n (Subtotals will be calculated on accurate run.)");
    } else {
      hv_to_out('t', 0, "\\\\n %% Invalid statement \"COMPLEMENTARITY SUBTOTALS = ", trim(word),
                "\"\\\\n   [Should be \"APPROXIMATE\" or \"ACCURATE\" after \"=\".]");
      stop(c, "", inp_non_recov_err_id);
    }
  } else {
    // With no statement the choice follows cpalsc, so the do_approx_run lookup at the top must
    // already have been made.
    rs.cpsubtotonapprox = rs.cpalsc;
  }
  // Reset first, so a blank afterwards means that no statement was given. A yes is turned into
  // 'f', which makes the approximate solution the first subtotal, and is then reported like an
  // 'f'.
  a.cpapproxassubtotset = ' ';
  if (char l = letter(c, "complementarity approx_as_subtot =", 4, "flyn"); l != ' ') {
    if (l == 'y') l = 'f';
    a.cpapproxassubtotset = l;
    if (l == 'f') hv_to_out('t', 0, "\\\\n (Approximate solution will be first subtotal.)");
    if (l == 'l') hv_to_out('t', 0, "\\\\n (Approximate solution will be last subtotal.)");
    if (l == 'n') hv_to_out('t', 0, "\\\\n (Approximate solution will not be a subtotal.)");
  }
}

}  // namespace

// ---- step 5 --------------------------------------------------------------------

void checks_and_complementarity(Call& c) {
  check_on_read(c);
  duplicate_headers(c);
  // The present value of randst goes in and is updated in place, as in the other cmpyn calls here.
  cmpyn(c.cm, "randomize", c.a.randst, "Randomizing at the start", "Not randomizing at the start", c.errmes);
  // The letters follow the answers MERQO and flexible.
  switch (letter(c, "set elements read style =", 6, "mf")) {
    case 'm':
      c.a.sertab = true;
      hv_to_out('t', 0, "(Will check set elements read using MERQO style syntax.)");
      break;
    case 'f':
      c.a.sertab = false;
      hv_to_out('t', 0, "(Will check set elements read using flexible style syntax.)");
      break;
    default:
      break;
  }
  complementarity(c);
  cmpyn(c.cm, "auto_shocks", c.a.autshk, "Will apply any automatic shocks", "Will not apply any automatic shocks",
        c.errmes);
}

// ---- step 7 --------------------------------------------------------------------

void initial_values(Call& c) {
  std::string v1, v2;
  const bool f1 = text_value(c, "initialise coefficients", 4, 80, v1);
  const bool f2 = text_value(c, "initialize coefficients", 4, 80, v2);
  // Both spellings are looked up before either is used, because two statements could ask for
  // different values. Giving both stops the run, even when their values agree.
  if (f1 && f2) {
    hv_to_out('t', 0, "\\\\n \"INITIALISE COEFFICIENTS =\" and\\\\n \"INITIALIZE COEFFICIENTS =\" cannot both occur.");
    stop(c, "", inp_non_recov_err_id);
  }
  // With neither spelling present, incflg and incfrl both keep their values.
  if (!f1 && !f2) return;
  const std::string v = trim(f1 ? v1 : v2);
  auto& inc = run_settings().mgincf;
  // Only the complete words "yes" and "no" are recognised. Anything else, including a plain "y",
  // goes on to the number conversion and has to pass as a real number.
  if (v.size() == 3 && eq_ic(v, "yes")) {
    inc.incflg = true;
    inc.incfrl = 0.0f;
    hv_to_out('t', 0, "\\\\n (Will initialise all coefficients to zero.)");
    return;
  }
  if (v.size() == 2 && eq_ic(v, "no")) {
    inc.incflg = false;
    // The value is cleared along with the flag, so no earlier number stays behind a switched-off
    // setting.
    inc.incfrl = 0.0f;
    hv_to_out('t', 0, "\\\\n (Will not initialise coefficients.)");
    return;
  }
  bool ok = false;
  float r = 0.0f;
  // An empty value is passed as one blank, so hvchtr never gets a string of length zero.
  hvchtr(v.empty() ? std::string(" ") : v, ok, r, c.errmes);
  if (!ok) {
    hv_to_out('t', 0, "\\\\n Problem interpreting \"INITIALISE COEFFICIENTS =\" statement\\\\n  since \"", v,
              "\" does not represent a real number.");
    stop(c, "", inp_non_recov_err_id);
  }
  inc.incflg = true;
  // For "2.5" the flag is on and incfrl is 2.5, while "0" has the same effect as "yes". The
  // message repeats the value as typed, not as converted.
  inc.incfrl = r;
  hv_to_out('t', 0, "\\\\n (Will initialise all coefficients to ", v, ".)");
}

// ---- step 9 --------------------------------------------------------------------

void run_modes_and_servants(Call& c) {
  auto& bas = hvbas1();
  switch (letter(c, "arithmetic problems", 4, "fw")) {
    case 'f':
      bas.arithmeticproblemfatal = true;
      hv_to_out('t', 0, "\\\\n (Arithmetic problems will be fatal.)");
      break;
    case 'w':
      bas.arithmeticproblemfatal = false;
      hv_to_out('t', 0, "\\\\n (Arithmetic problems will not be fatal.)");
      break;
    default:
      break;
  }
  {
    // Stored as a "no" setting but asked as a positive question, hence the inversion before and
    // after the lookup.
    bool t = !c.a.novodurarprocessing;
    cmpyn(c.cm, "vodurar", t, "Will do vodurar processing", "Will NOT do vodurar processing", c.errmes);
    c.a.novodurarprocessing = !t;
  }
  cmpyn(c.cm, "WHS", bas.writesparseha, "Writing Header arrays Sparsely", "Not Writing Header arrays Sparsely",
        c.errmes);
  cmpyn(c.cm, "ESH", bas.echosparseheaderreadswrites, "Echoing Sparse Header Reads and Writes",
        "Not Echoing Sparse Header Reads and Writes", c.errmes);
  MslaveState& ms = mslave();
  // A servant returns here, so neither the command line nor a "servants" statement can make it a
  // master in turn.
  if (ms.isslave) return;
  // A number from the command line wins: the function returns before the statement is looked up.
  if (c.a.ismastersetcommandline) {
    ms.ismaster = true;
    ms.numberslaves = ms.maxnumberslaves = c.a.numberslavessetcommandline;
    hv_to_out('t', 0, "[Will be master with ", std::to_string(ms.numberslaves), " servants (from command line)]");
    return;
  }
  const char letter_seen = letter(c, "servants", 3, "n12");
  switch (letter_seen) {
    case '1':
    case '2': {
      const char l = letter_seen;
      ms.ismaster = true;
      // Subtracting '0' turns the digit into its number: '2' gives 2. Only '1' and '2' reach this
      // case, so the result is 1 or 2.
      ms.numberslaves = ms.maxnumberslaves = l - '0';
      hv_to_out('t', 0, "\\\\n (Will be a master program with ", std::string(1, l), " servants.)");
      return;
    }
    case 'n':
      // Only the master flag is cleared; the two servant counts keep whatever they held.
      ms.ismaster = false;
      hv_to_out('t', 0, "\\\\n (Will not be a master program.)");
      return;
    default:
      return;
  }
}

// ---- step 11 -------------------------------------------------------------------

void output_switches(Call& c) {
  auto& bas = hvbas1();
  for (int v : {2, 3}) {
    // The reference picks the setting for this round, so one switch serves both versions and the
    // message takes its number from `ver`.
    char& setting = v == 2 ? bas.writehav2char : bas.writehav3char;
    const std::string ver = std::to_string(v);
    switch (letter(c, v == 2 ? "writehav2" : "writehav3", 3, "nai")) {
      case 'n':
        setting = 'n';
        hv_to_out('t', 0, "\\\\n (Will never write version ", ver, " header arrays.)");
        break;
      case 'a':
        setting = 'a';
        hv_to_out('t', 0, "\\\\n (Will always write version ", ver, " header arrays.)");
        break;
      case 'i':
        // "Only if needed" is stored as 'y', not as the letter 'i' of the statement, so code
        // reading the setting must test for 'y'.
        setting = 'y';
        hv_to_out('t', 0, "\\\\n (Will write version ", ver, " header arrays only if needed.)");
        break;
      default:
        break;
    }
  }
  std::string w;
  if (text_value(c, "homogeneity check =", 4, 80, w)) {
    // Only the first letter counts and must be a lower-case r or n. The field is blank-filled, so
    // w[0] exists even for an empty value, which then stops the run.
    const char l = w[0];
    if (l != 'r' && l != 'n') stop(c, "E-Expect r or n [1]", prog_err_id);
    mgbas1().homotypetocheck = l;
  }
  if (text_value(c, "homogeneity simulation =", 4, 80, w)) {
    const char l = w[0];
    if (l != 'r' && l != 'n') stop(c, "E-Expect r or n [2]", prog_err_id);
    mgbas1().autohomosimtodo = l;
  }
  auto& r = run_settings().mgrun1;
  // All four counts go back to 1 on each call, whether or not the statement is present. With
  // "threads = 4" only numthreadsforsm and numthreadsforud become 4; the other two stay at 1.
  r.numthreadsforfm = r.numthreadsforsm = r.numthreadsforud = r.numthreadsforbs = 1;
  std::int32_t n = 0;
  bool found = false;
  std::string cval(80, ' ');
  float rval = 0.0f;
  cmpsc(c.cm, "threads =", "i", 3, found, cval, n, rval, c.errmes);
  // Any whole number is taken: the counts only choose between CPU and
  // elapsed time in the reports of submatrix and update times, where a
  // count below 2 stands for one thread; they never size the OpenMP team.
  if (found) r.numthreadsforsm = r.numthreadsforud = n;
}

}  // namespace hv::opcf
