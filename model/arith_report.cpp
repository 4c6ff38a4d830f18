// The arithmetic-error report and the name of a statement's stream header.
#include "model/arith_report.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/arith.h"
#include "core/callstack.h"
#include "core/numtext.h"
#include "core/output.h"
#include "core/sorting.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/str.h"
#include "core/textfield.h"
#include "har/arg_texts.h"
#include "har/header_lists.h"
#include "har/metadata.h"
#include "har/v3_arrays.h"
#include "help/manual_refs.h"
#include "model/arith_codes.h"
#include "model/aritherror.h"
#include "model/coef_write.h"
#include "model/expr_render.h"
#include "model/expr_stacks.h"
#include "model/expr_walker.h"
#include "model/mgbas1.h"
#include "model/mqmgcom1.h"
#include "model/object_marks.h"
#include "model/set_tables.h"
#include "model/token_readers.h"
#include "sys/interruption.h"

namespace hv {
namespace {

// Prints the arithmetic-error report and ends the run. mgier turns the problem code into text and
// then, unless the message field already holds an error, reads the statement's tokens back, has
// the walker find the failing operands, prints the statement and writes out the values of the
// objects it uses. One Report carries the flags, the object list and the header counts through
// these steps, while the context record and model tables are process-wide state. An update problem
// skips the token steps and takes its list from the update tables.
constexpr char kName[] = "MGIER";
constexpr char kDq[] = "\"";
// Header names are four digits wide, so 9999 is the last number that fits.
constexpr std::int32_t kMaxFailureHeaders = 9999;

// For broken assumptions of the program itself, stopped under prog_err_id; the problem being
// reported ends under user_err_id in mgier. The abort also keeps the noreturn promise for the
// compiler.
[[noreturn]] void internal_stop(const char* routine, std::string_view text) {
  std::string msg(70, ' ');
  tf_set_message(msg, text);
  error_stop(routine, msg, prog_err_id);
  std::abort();  // error_stop does not return for this class
}

std::string trim(std::string_view s) { return std::string(tf_trim(s)); }

std::string decimal(std::int32_t n) { return str_from_int(n).chars(); }

// "    This occurred doing <action>,\n    <where>." with the indent given.
void occurred_doing(std::string_view lead) {
  const Aritherror& a = aritherror();
  hv_to_out('t', 0, lead, "This occurred doing ", trim(a.currentaction), ",", "\\\\n", "    ",
            trim(a.currentaction2), ".");
}

// The working data of one report.
struct Report {
  // details and update are never both true: codes from -99 up set details, -120 sets update, and
  // -100 leaves both false.
  std::string stop;
  bool details = false, update = false;
  // The sign tells the two number ranges apart, so 0 can stand for neither and write_values
  // refuses it.
  std::vector<std::int32_t> list;  // coefficients positive, variables negative
  // written is always the sum of the other two, which only choose the word in the closing message.
  std::int32_t written = 0, written_cs = 0, written_vc = 0;
  // last stays empty while a single header has been written; the message then names first alone.
  std::string first, last;
  bool sorry = false;
};

// The element text of position `val` of set `setno`: its name for a set
// with known element names, else the position.
std::string element_text(std::int32_t setno, std::int32_t val, std::string& errmes) {
  const Mqmgcom1& m = mqmgcom1();
  const Dxinc3& d3 = dxinc3();
  const std::array<std::int32_t, 1> arg = {val}, set = {setno};
  std::string chr(40, ' ');
  std::int32_t lchar = 0;
  hvatc2(1, 1, arg, set, m.mmnst, std::string_view(m.stelst.data(), m.stelst.size()), m.stadd, d3.mmel, d3.stel,
         ",", false, chr, lchar, errmes);
  // hvatc2 fills a 40-character field and gives the used length; the cut drops the padding, and a
  // negative length counts as empty.
  return chr.substr(0, static_cast<std::size_t>(std::max(lchar, 0)));
}

void active_indices(std::string& errmes) {
  const Aritherror& a = aritherror();
  const Mqmgcom1& m = mqmgcom1();
  // The name and set arrays hold kMaxActiveInd entries, so a larger count in the record is cut
  // down to that before it is used as a loop bound.
  const std::int32_t n = std::min<std::int32_t>(a.numactiveind, static_cast<std::int32_t>(kMaxActiveInd));
  if (n == 1) hv_to_out('t', 0, "    (There is 1 active index)");
  if (n > 1) hv_to_out('t', 0, "    (There are ", decimal(n), " active indices)");
  for (std::int32_t i = 1; i <= n; ++i) {
    // Names and set numbers are stored from 0 but values from 1: the first active index uses
    // errorindname[0], errorindsetno[0] and errorindval[1].
    const auto k = static_cast<std::size_t>(i - 1);
    const std::int32_t setno = a.errorindsetno[k];
    // A set number outside 1 to numst gives an empty name instead of a read outside the table.
    const std::string setname = setno >= 1 && setno <= m.numst ? trim(m.stnam[static_cast<std::size_t>(setno - 1)])
                                                               : std::string();
    hv_to_out('t', 0, "    index ", kDq, trim(a.errorindname[k]), kDq, " from set ", kDq, setname, kDq, ", value ",
              kDq, element_text(setno, a.errorindval[static_cast<std::size_t>(i)], errmes), kDq, " (element ",
              decimal(a.errorindval[static_cast<std::size_t>(i)]), ")");
  }
}

// The coefficients and variables of the updates of coefficient `csno`.
void update_list(std::int32_t csno, Report& r, std::string& errmes) {
  const Mqmgcom1& m = mqmgcom1();
  // udcvi holds the entries of all updates end to end, and skip is the number of entries before
  // the current update. With udncvi 2, 3 the second update starts at skip 2 and reads udcvi[2] to
  // udcvi[4].
  std::int32_t skip = 0, total = 0;
  for (std::int32_t u = 1; u <= m.numud; ++u) {
    const auto ku = static_cast<std::size_t>(u - 1);
    const std::int32_t n = m.udncvi[ku];
    if (m.udlscn[ku] == csno) {
      total += n;
      for (std::int32_t k = 1; k <= n; ++k) {
        const std::int32_t entry = m.udcvi[static_cast<std::size_t>(skip + k - 1)];
        bool found = false;
        std::int32_t pos = 0;
        const auto have = static_cast<std::int32_t>(r.list.size());
        // An object used by several updates of the coefficient is listed once, so its values are
        // written once. The search is left out while the list is empty.
        if (have > 0) iarfd(entry, have, r.list, 1, have, found, pos, errmes);
        if (found) continue;
        // total counts the entries of the matching updates so far, duplicates included, so the
        // list can never rightly grow longer than that.
        if (have + 1 > total) internal_stop(kName, "E-NumCoefVar problem");
        r.list.push_back(entry);
      }
    }
    // Advanced for updates of other coefficients too; otherwise the entries of every later update
    // would be read from the wrong place.
    skip += n;
    if (skip > m.dimudcvi) internal_stop(kName, "E-UDCVISkip problem");
  }
}

// The statement's stream: the cells of header `name` of the Table file.
std::vector<std::string> read_stream(std::int32_t unit, const std::string& name, std::string& errmes) {
  char found = ' ';
  std::int32_t numdim = 0, lenstrings = 0;
  std::array<std::int64_t, 15> dims{};
  std::int64_t total = 0;
  tphabasicinfo info;
  // The metadata comes first because the number of cells is needed to size the buffer for the read
  // below.
  hahmdv3(unit, str(name), true, false, true, 'c', found, numdim, dims, total, info, lenstrings, errmes);
  // A token stream is a one-dimensional array of 4-character strings; the slicing at the end
  // depends on exactly that.
  if (numdim != 1 || lenstrings != 4) internal_stop(kName, "E-Unexpected NUMDIM or LenStrings");
  const std::int64_t n = dims[0];
  std::array<std::int64_t, 15> dimarray, ones;
  // Dimensions beyond the first count as 1, so the whole array is n cells long.
  dimarray.fill(1);
  ones.fill(1);
  dimarray[0] = n;
  std::string chars(static_cast<std::size_t>(4 * std::max<std::int64_t>(n, 0)), ' ');
  std::string lname(70, ' ');
  getv3cvc(unit, name, dimarray, n, 1, 4, 1, 4, ones, dimarray, false, lname, errmes, array_view<char>(chars));
  std::vector<std::string> cells(static_cast<std::size_t>(n));
  // The cells lie in one run of characters: the third one (k = 2) is characters 8 to 11.
  for (std::size_t k = 0; k < cells.size(); ++k) cells[k] = chars.substr(4 * k, 4);
  return cells;
}

// The operands of the failing operation, found by the walker.
void failing_subexpression(const std::string& kind, const std::vector<std::string>& cells,
                           const ArithProblem& p, std::string& errmes) {
  const Aritherror& a = aritherror();
  const Mqmgcom1& m = mqmgcom1();
  const auto n = static_cast<std::int32_t>(cells.size());
  Mqstack& s = mqstack();
  // The walker works on the shared stack. It is requested when not yet held and requested anew
  // when it has fewer than 10 places per token, so 30 tokens ask for 300.
  if (!s.vesk_held) {
    mqavek("p", 10 * n, 10 * n, errmes);
  } else if (s.mmvesk < 10 * n) {
    mqavek("d", 10 * n, 10 * n, errmes);
  }
  // The walker gets a copy, which leaves cells as read for whole_statement.
  std::copy(cells.begin(), cells.end(), s.vesk.begin());
  const std::string keep(static_cast<std::size_t>(std::max(m.mmnvc, 0)), 'k');

  WalkArgs w;
  w.caller = "mgdx";
  w.igno = a.currentigno;
  w.igtype = kind;
  w.checkfixaction = "check";
  w.rdst = 1;
  w.rdend = n;
  w.vkeep = keep;
  w.checkargsasexpected = false;
  w.dzfat = false;
  // Asks the walker to look for the failing operation; the kind and the occurrence counters below
  // tell it which one.
  w.findaritherrorexp = true;
  w.aritherrortype = p.walker_kind;
  w.errordivno = a.errordivno;
  w.errorpowerno = a.errorpowerno;
  w.errorsqrtno = a.errorsqrtno;
  w.errorlogeno = a.errorlogeno;
  w.errorlog10no = a.errorlog10no;
  w.errorlognormalno = a.errorlognormalno;
  w.errorcumlognormalno = a.errorcumlognormalno;
  WalkResult res;
  // The walker has a message field of its own, so that its failure does not put an error in errmes
  // and cut this report short.
  std::string wmsg(std::max<std::size_t>(errmes.size(), 70), ' ');
  const bool ok = mqrwov2(w, walk_tables_of_model(), res, wmsg);
  bool found = res.errorfound;
  // A failed walk becomes a warning and its result is dropped: found is cleared so that no
  // positions from it are used.
  if (!ok || wmsg.starts_with('E')) {
    hvwrn("in", 1);
    tf_set_message(errmes, "W-Fatal error from MQRWOV2. Please notify suppliers of this code.");
    // The notice's line reads "  %\0INFORMATION. ..." after a new line.
    hv_to_out('t', 0, "\\\\n  %\\", decimal(0),
              "INFORMATION. Suppressing the fatal error from MQRWOV2 so that this error report can be completed.\\\\n");
    found = false;
  }
  // Without the operands the report still goes on, as mgier prints the whole statement next. Debug
  // switch 45 adds the occurrence counter that was searched for.
  if (!found) {
    hv_to_out('t', 0, " [Extra info about the error not found in MQRWOV2]");
    if (mgdebg().on(45)) {
      static const std::array<std::pair<const char*, const char*>, 7> kCounters = {{{"divz", " [ErrorDivNo="},
                                                                                     {"power", " [ErrorPowerNo="},
                                                                                     {"sqrt", " [ErrorSqrtNo="},
                                                                                     {"loge", " [ErrorLogeNo="},
                                                                                     {"log10", " [ErrorLog10No="},
                                                                                     {"logn", " [ErrorLogNormalNo="},
                                                                                     {"clogn", " [ErrorCumLogNormalNo="}}};
      for (const auto& [k, t] : kCounters) {
        if (p.walker_kind == k) hv_to_out('t', 0, t, decimal(p.counter), "]");
      }
    }
    return;
  }
  // The operands lie next to each other on the stack, the second ending at e. With e = 12, l1 = 3
  // and l2 = 2 the first is places 8 to 10 and the second 11 to 12.
  const std::int32_t e = res.errorexpend, l1 = res.lenerrorexp1, l2 = res.lenerrorexp2;
  const RenderTables rt = render_tables_of_model();
  // The positions refer to the stack, not to cells, so the rendering reads from the stack.
  const TokenStore vs{0, s.mmvesk, s.vesk};
  // Division and power have two operands; the other kinds are functions of one argument, which is
  // described by l2 alone.
  const bool two = p.walker_kind == "divz" || p.walker_kind == "power";
  if (two) {
    hv_to_out('t', 0, p.walker_kind == "divz" ? "\\\\n    Expression for numerator is:\\\\n"
                                              : "\\\\n    Expression for value being raised to power is:\\\\n");
    mqcndm2("mgdx", vs, e - l1 - l2 + 1, e - l2, "TER", 0, rt, errmes);
  }
  hv_to_out('t', 0, p.walker_kind == "divz"    ? "\\\\n    Expression for the denominator is:\\\\n"
                    : p.walker_kind == "power" ? "\\\\n    Expression for the power is:\\\\n"
                                               : "\\\\n    Expression for the function argument is:\\\\n");
  mqcndm2("mgdx", vs, e - l2 + 1, e, "TER", 0, rt, errmes);
}

// The whole statement, and the list of the objects of its right-hand side.
void whole_statement(const std::string& kind, std::vector<std::string>& cells, Report& r, std::string& errmes) {
  const Mqmgcom1& m = mqmgcom1();
  const auto n = static_cast<std::int32_t>(cells.size());
  const TokenStore ts{0, n, cells};
  hv_to_out('t', 0, "\\\\n    Expression being evaluated is:\\\\n");
  mqcndm2("mgdx", ts, 1, n, "TER", 0, render_tables_of_model(), errmes);

  // An "sm" stream is taken as right-hand side from its first cell; for the other kinds it starts
  // after the ":=".
  std::int32_t rhs = 1;
  if (kind != "sm") {
    bool found = false;
    for (std::int32_t p = 1; p <= n;) {
      TokenRead tk;
      mqnxpt(ts, p, n, tk, errmes);
      // The reader decides where the next token begins, so the loop moves by nxtpos and not by one
      // cell.
      p = tk.nxtpos;
      if (tk.tktp == "op" && tf_trim(tk.tkop) == ":=") {
        rhs = p;
        found = true;
        break;
      }
    }
    if (!found) internal_stop(kName, "E-Did not find assignment operator");
  }
  // One mark per table place, "n" until mqtoix sets "y". The marks give each object once, however
  // often the statement names it.
  std::vector<std::string> cs(static_cast<std::size_t>(std::max(m.mmncs, 0)), "n");
  std::vector<std::string> vc(static_cast<std::size_t>(std::max(m.mmnvc, 0)), "n");
  // Only the numbers in use are marked and scanned, held within the size of the mark arrays.
  const auto numcs = static_cast<std::size_t>(std::clamp(m.numcs, 0, m.mmncs));
  const auto numvc = static_cast<std::size_t>(std::clamp(m.numvc, 0, m.mmnvc));
  // When ":=" ends the stream, rhs lies past n and there is nothing to mark.
  if (rhs <= n) {
    mqtoix(ts, rhs, n, "rv", "y", std::span<std::string>(cs.data(), numcs), errmes);
    mqtoix(ts, rhs, n, "mp", "y", std::span<std::string>(cs.data(), numcs), errmes);
    if (kind != "sm") mqtoix(ts, rhs, n, "vv", "y", std::span<std::string>(vc.data(), numvc), errmes);
  }
  // The tokens are dropped only here, after the last use of ts, which was built on them. This is
  // why failing_subexpression has to run before this function.
  cells.clear();
  // Coefficients come first, each group in rising order: coefficients 2 and 5 with variable 3 give
  // 2, 5, -3.
  for (std::size_t c = 0; c < numcs; ++c)
    if (cs[c] == "y") r.list.push_back(static_cast<std::int32_t>(c + 1));
  for (std::size_t v = 0; v < numvc; ++v)
    if (vc[v] == "y") r.list.push_back(-static_cast<std::int32_t>(v + 1));
}

// The values of the listed objects to the failure-values file.
void write_values(Report& r, std::string& errmes) {
  const Mqmgcom1& m = mqmgcom1();
  Mgbas1& b = mgbas1();
  for (const std::int32_t entry : r.list) {
    if (entry == 0) internal_stop(kName, "E-Unexpected ThisCVNO=0");
    const bool cs = entry > 0;
    const std::int32_t no = cs ? entry : -entry;
    const std::string name = cs ? tf_fit(m.csnam[static_cast<std::size_t>(no - 1)], 15)
                                : tf_fit(m.vcnam[static_cast<std::size_t>(no - 1)], 15);
    std::string shown = trim(name);
    if (shown.empty()) shown = " ";
    // The header count belongs to the run, not to this report, and may already be above zero. Once
    // it reaches 9999 the remaining objects are passed over, with one apology naming the first of
    // them.
    if (b.numheadassertfailwritten > kMaxFailureHeaders - 1) {
      if (!r.sorry) {
        hv_to_out('t', 0, " [Sorry unable to write values of ", kDq, shown, kDq, " - have run out of headers]");
        r.sorry = true;
      }
      continue;
    }
    // Raised before the name is made, so after 5 earlier headers the next one is "0006".
    b.numheadassertfailwritten += 1;
    // From its first values on the file is kept at every end.
    if (b.numheadassertfailwritten == 1) interruption_files_changed();
    ++r.written;
    ++(cs ? r.written_cs : r.written_vc);
    char header[8];
    const int w = std::snprintf(header, sizeof header, "%04d", static_cast<int>(b.numheadassertfailwritten));
    if (w != 4) {
      std::string msg(70, ' ');
      tf_set_message(msg, "E-Cannot write header name");
      error_stop(kName, msg, int_write_err_id, w);
    }
    (r.written == 1 ? r.first : r.last) = header;
    const std::string lname = tf_fit("Values of " + shown, 70);
    mgwcuvv(cs ? "cs" : "vc", no, "har", b.assertfailunit, header, lname, false, true, errmes);
  }
  // Nothing is announced when the headers had run out before the first object.
  if (r.written == 0) return;
  const std::string word = r.written_vc == 0 ? "Coefficient" : r.written_cs == 0 ? "Variable" : "Coeff/Variable";
  if (r.written == 1) {
    hv_to_out('t', 0, " [Have written ", word, " values to header ", kDq, r.first, kDq);
  } else {
    hv_to_out('t', 0, " [Have written ", word, " values to headers ", kDq, r.first, kDq, " to ", kDq, r.last, kDq);
  }
  hv_to_out('t', 0, "  of file ", kDq, trim(b.assertfailfilename), kDq, ".]");
}

// Initialising this constant installs the hook; the comma operator supplies the value that lets
// the call stand at namespace scope.
const bool kHookInstalled = (install_arith_report_hook(), true);

}  // namespace

void mgierheader(std::string_view actp, std::int32_t actno1, std::int32_t actno2, std::string& name,
                 std::int32_t& length, std::string& errmes) {
  CallName cn("MGIERHeader");
  const auto digits = [&errmes](std::int32_t v) {
    std::string ch(12, ' ');
    std::int32_t l = 0;
    hvpitc(v, ch, l, errmes);
    return ch.substr(0, static_cast<std::size_t>(l));
  };
  // Only the first two characters count, so a longer or padded kind is accepted.
  const std::string kind(actp.substr(0, std::min<std::size_t>(actp.size(), 2)));
  std::string h;
  if (kind == "fm" || kind == "ud") {
    // The second number is ignored for these two kinds.
    h = (kind == "fm" ? "FM" : "UD") + digits(actno1);
  } else if (kind == "sm" || kind == "bs") {
    h = (kind == "sm" ? "SME" : "BSE") + digits(actno1) + "V" + digits(actno2);
  } else {
    internal_stop("MGIERHeader", "E-Unexpected ACTP: " + std::string(actp) + " [Expect fm,sm,bs or ud]");
  }
  name = tf_fit(h, 40);
  // The length leaves out the padding: "SME3V14" gives 7 while name is 40 long. Callers cut name
  // to it before looking the header up.
  length = static_cast<std::int32_t>(h.size());
}

void mgier(std::int32_t ier, std::int32_t unit, std::string& errmes) {
  CallName cn(kName);
  Aritherror& a = aritherror();
  Report r;
  if (ier == 1) internal_stop(kName, "E-Do not expect IER=1 here");

  // An unknown code also passes through one of these branches, so its opening text is printed
  // before the table lookup refuses it.
  if (ier >= -99) {
    hv_to_out('t', 0, "\\\\n    Arithmetic error report\\\\n    -----------------------");
    hv_to_out('t', 0, "\\\\n %% Error doing ", trim(a.currentaction), ",", "\\\\n", "    ", trim(a.currentaction2),
              ".");
    r.details = true;
  } else if (ier == -120) {
    hv_to_out('t', 0, "\\\\n   This occurred while completing ", trim(a.currentaction), ".");
    r.update = true;
  } else {
    occurred_doing("\\\\n   ");
  }
  const std::optional<ArithProblem> p = arith_problem(ier, a);
  if (!p) internal_stop(kName, "E-Unexpected IER=" + decimal(ier));
  if (!p->sentence.empty()) {
    hv_to_out('t', 0, "\\\\n    ", p->sentence, "\\\\n    This occurred first when:\\\\n");
  }
  if (!p->values.empty()) hv_to_out('t', 0, p->values);
  r.stop = p->stop;

  // With an error already in the field the report ends after the problem text: no stream is read,
  // no values are written and the run is not stopped here.
  if (errmes.starts_with('E')) return;

  if (r.details) active_indices(errmes);

  if (r.update) {
    // For an update problem unit is a coefficient number, so it must not reach read_stream.
    update_list(unit, r, errmes);
    if (!r.list.empty()) write_values(r, errmes);
  } else {
    const std::string igtp = a.currentigtp.substr(0, std::min<std::size_t>(a.currentigtp.size(), 2));
    static const std::array<const char*, 8> kKinds = {"fm", "ud", "sm", "bs", "as", "st", "cy", "br"};
    if (std::find(kKinds.begin(), kKinds.end(), igtp) == kKinds.end())
      internal_stop(kName, "E-Unexpected currentIGTP:" + a.currentigtp);
    // These four kinds have their streams under formula headers: "as" with number 4 is read from
    // "FM4".
    const std::string kind = igtp == "as" || igtp == "st" || igtp == "cy" || igtp == "br" ? "fm" : igtp;
    std::string hname;
    std::int32_t hlen = 0;
    mgierheader(kind, a.currentactno1, a.currentactno2, hname, hlen, errmes);
    std::vector<std::string> cells = read_stream(unit, hname.substr(0, static_cast<std::size_t>(hlen)), errmes);
    // Needs a problem of a known operation, which -100 lacks, and is not done for "sm" statements.
    if (r.details && kind != "sm") failing_subexpression(kind, cells, *p, errmes);
    whole_statement(kind, cells, r, errmes);
    if (!r.list.empty()) write_values(r, errmes);
  }

  if (!r.update) occurred_doing("\\\\n    ");
  manreftt("hvd9.7.4", "[See section 7.4 of HVD-9.]", errmes);
  hv_to_out('t', 0, "\\\\n    If you have a log file search for ", kDq, "Arithmetic error report", kDq,
            " to locate the\\\\n    start of the report.");
  hv_to_out('t', 0, "\\\\n    End of arithmetic error report\\\\n    ------------------------------");

  std::string field(70, ' ');
  tf_set_message(field, r.stop);
  // Replaces whatever the steps above left in errmes, such as the walker warning.
  tf_set_message(errmes, r.stop);
  error_stop(kName, field, user_err_id);
}

void install_arith_report_hook() {
  arith_hooks().mgier = [](std::int32_t ier, std::int32_t unit, std::string& errmes) { mgier(ier, unit, errmes); };
}

}  // namespace hv
