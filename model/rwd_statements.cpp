// READ, WRITE and DISPLAY statements: the statement's row, the pass rule,
// the data file, the echo lines and the hand-over to the routine of the
// target.
#include "model/rwd_statements.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <span>
#include <vector>

#include "cmf/data_files.h"
#include "cmf/options_menu.h"
#include "cmf/result_units.h"
#include "cmf/run_settings.h"
#include "core/callstack.h"
#include "core/output.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/str.h"
#include "core/textfield.h"
#include "core/work_arrays.h"
#include "har/arg_texts.h"
#include "har/header_index.h"
#include "model/arg_set_lookups.h"
#include "model/aux_file_checks.h"
#include "model/coef_read.h"
#include "model/coef_tables.h"
#include "model/coef_alloc.h"
#include "model/coef_write.h"
#include "model/col_order_text.h"
#include "model/engine_counts.h"
#include "model/gams_write.h"
#include "model/mapping_values.h"
#include "model/mgbas1.h"
#include "model/model_callbacks.h"
#include "model/mqmgcom1.h"
#include "model/pass_state.h"
#include "model/set_tables.h"
#include "model/subset_statements.h"
#include "model/text_heading.h"
#include "model/updated_copies.h"
#include "model/write_sets.h"
#include "model/write_table.h"
#include "sys/clock.h"
#include "sys/close.h"
#include "sys/run_files.h"

namespace hv {
namespace {

// Carries out one READ, WRITE or DISPLAY statement for each call of mgdorwd. The statement's
// number is resolved into a Statement record, the state of the run decides whether the present
// pass performs it, and the record then gains its argument sets, unit and long name on the way to
// the routine for its target. The tables and run state are shared with the rest of the program,
// and some entries are written back here, such as the form of the open write file and the text
// order of a READ. Errors travel in `errmes`, except those raised through the local `stop`, which
// does not return.
constexpr char kName[] = "MGDORWD";
constexpr std::size_t kLongName = 70;
constexpr std::size_t kLine = 132;

using Slots = std::array<std::int32_t, 15>;

// Turns a number counted from 1 into a vector index. The number must be positive, since 0 would
// wrap round to a huge unsigned index.
std::size_t at(std::int32_t n) { return static_cast<std::size_t>(n - 1); }

// The abort keeps the promise of [[noreturn]] even if error_stop comes back, so callers need no
// return after it.
[[noreturn]] void stop(std::string& errmes, std::string_view text) {
  tf_set_message(errmes, text);
  error_stop(kName, errmes, prog_err_id);
  std::abort();
}

// Only a message starting with "E" counts as an error; other text in `errmes` does not end the
// statement.
bool failed(const std::string& errmes) { return !errmes.empty() && errmes[0] == 'E'; }

bool debug(std::int32_t k) { return mgdebg().debg[at(k)] != 0; }

std::string quoted(std::string_view s) { return "\"" + std::string(tf_trim(s)) + "\""; }

// Pads with zeros on the left, so 7 gives "0007". The result serves as a header name on the
// scratch file of typed values, so its writer and its reader must both use this function.
std::string four_digits(std::int32_t n) {
  std::string d = std::to_string(n);
  if (d.size() < 4) d.insert(0, 4 - d.size(), '0');
  return d;
}

// The row of the statement with what it names, and how it is reached.
struct Statement {
  // `igno` is the statement's own number, while `row` is its place in the table of its kind (read,
  // write or display). A unit (`actun`) of 0 stands for the terminal.
  std::int32_t igno = 0, row = 0, csno = 0, nind = 0, flno = 0, actun = 0, setnotowrite = 0;
  bool extra = false, isrd = false, iswr = false, isds = false;
  bool ishd = false, istx = false;
  bool xwrvar = false, dsvar = false, wrmap0 = false, writeallsets = false, writeoneset = false;
  bool writeupdatedvalues = false, no_longname = false, use_blanklongname = false;
  char flform = ' ', datatype = 'r';
  std::string cvname = std::string(15, ' '), csname = std::string(12, ' ');
  std::string header = std::string(4, ' ');
  std::string longname = std::string(kLongName, ' '), lname = std::string(kLongName, ' ');
  std::string csvctp = "cs";
  std::int32_t numsstouse = 0;
  bool ignorevodurarss = true;
  // For each argument: the set it is declared over, the set used in this statement, the element
  // number if it is fixed at one element (else 0), and the resulting size.
  Slots fullargsetno{}, argsetno{}, argeltno{}, n{};
};

// Steps of identification: the row, its object and its file. False when
// the statement is refused with a message in `errmes`.
bool identify(std::int32_t ignopassedin, Statement& s, std::string& errmes) {
  const Mqmgcom1& m = mqmgcom1();
  // With numig 100, a passed 103 becomes statement 3 with `extra` set, and -7 becomes statement 7
  // with `writeupdatedvalues` set.
  s.extra = ignopassedin > m.numig;
  s.igno = s.extra ? ignopassedin - m.numig : std::abs(ignopassedin);
  s.writeupdatedvalues = ignopassedin < 0;
  const std::string actp = tf_fit(m.igtp[at(s.igno)], 2);
  dxinc1().actp = actp;
  if (s.writeupdatedvalues && actp != "wr") stop(errmes, "E-Expect write when IGNOPassedIn < 0");
  s.row = m.igtbn[at(s.igno)];
  const auto r = at(s.row);
  const auto coef = [&](std::int32_t c) {
    s.cvname = tf_fit(m.csnam[at(c)], 15);
    s.nind = m.csnind[at(c)];
    s.datatype = m.cstp[at(c)];
  };
  // A variable has no type entry to look up here: its values count as real.
  const auto var = [&](std::int32_t v) {
    s.cvname = tf_fit(m.vcnam[at(v)], 15);
    s.nind = m.vcnind[at(v)];
    s.datatype = 'r';
  };
  if (actp == "rd") {
    s.isrd = true;
    s.csno = m.rdcsn[r];
    s.flno = m.rdfln[r];
    s.header = tf_fit(m.rdhd[r], 4);
    if (s.csno <= 0) stop(errmes, "E-Expect CSNO positive for read");
    coef(s.csno);
  } else if (actp == "wr") {
    s.iswr = true;
    s.csno = m.wrcsn[r];
    s.flno = m.wrfln[r];
    s.header = tf_fit(m.wrhd[r], 4);
    s.xwrvar = m.wrvar[r];
    // A number that is not positive belongs to a write of sets, which has no coefficient or
    // variable to look up.
    if (s.csno > 0) {
      if (s.xwrvar)
        var(s.csno);
      else
        coef(s.csno);
    }
    s.longname = tf_fit(m.wrln[r], kLongName);
    s.no_longname = tf_len_trim(s.longname) == 0;
    // A stored name that starts with this marker asks for a blank long name. That differs from an
    // empty stored name, which means none was given and lets a default be chosen later.
    if (s.longname.compare(0, 20, " % Blank long name %") == 0) {
      s.no_longname = false;
      s.use_blanklongname = true;
    }
    s.writeallsets = m.wrtp[r] == 'S';
    s.writeoneset = m.wrtp[r] == 's';
    // The set number is stored negated: -12 in the write table means set 12.
    if (s.writeoneset) s.setnotowrite = -s.csno;
    s.wrmap0 = m.wrmaptp[r] != ' ' && m.wrmaptp[r] != '\0';
    if (s.writeupdatedvalues && (s.writeallsets || s.wrmap0 || s.csno <= 0)) {
      tf_set_message(errmes, "E-Should just write coeff if WriteUpdatedValues is true");
      return false;
    }
  } else if (actp == "ds") {
    s.isds = true;
    s.csno = m.dscsn[r];
    // The sign tells the two kinds apart: -5 displays variable 5, and 5 displays coefficient 5.
    if (s.csno < 0) {
      s.csno = -s.csno;
      s.dsvar = true;
      var(s.csno);
    } else {
      coef(s.csno);
    }
  } else {
    stop(errmes, "E-Unexpected ACTP: " + actp);
  }
  // Only coefficients use the name (a variable's number is no row of
  // the coefficient table).
  if (s.csno > 0 && !s.dsvar && !s.xwrvar) s.csname = tf_fit(m.csnam[at(s.csno)], 12);

  // A READ or WRITE names a logical file, or the terminal (-1).
  if (s.flno == 0 && (s.isrd || s.iswr)) {
    aux_corrupt(mgun1().axtun, std::string("header \"") + (s.isrd ? "RDFN" : "WRFN") + "\" row " +
                                   std::to_string(s.row) + " names no file");
  }
  // A positive number is a logical file, whose form decides between Header Array and text. What
  // remains is text: the terminal for -1, or a display, which has no file number.
  if (s.flno > 0) {
    s.flform = m.flfm[at(s.flno)];
    s.ishd = s.flform == 'h';
    s.istx = !s.ishd;
  } else {
    s.istx = true;
    s.flform = s.flno == -1 ? 't' : ' ';
  }
  const Mgrun1& run = mgrun1();
  s.actun = s.iswr ? run.wrun : s.isrd ? run.rdun : work_units().dspun;
  // The channel unit chosen above is replaced by 0 for the terminal; the write rule and the
  // opening of files both test for that 0.
  if (s.istx && s.flno == -1) s.actun = 0;
  return true;
}

// The write rule: group marked, and in the calculations after the first
// only while the accurate run of a complementarity simulation starts.
bool write_rule(const Statement& s) {
  const Mqmgcom1& m = mqmgcom1();
  if (m.doig[at(s.igno)] != 'y') return false;
  const RunSettings& rs = run_settings();
  const Mgrun1& run = mgrun1();
  // In the first subinterval of the first calculation, or in the third pass, a marked write goes
  // ahead, except to a Header Array file when `cpdoap` is set without `cpskac`.
  if ((run.calc1 && run.ksinta == 1) || psimmod1().vodurarpass3) return !(s.ishd && rs.cpdoap && !rs.cpskac);
  if (rs.cpdoac && !rs.cpfstpasdoneaccrun) return true;
  // Later on, only unit 0 is still written to, so a terminal write is repeated in each calculation
  // while a file write is not.
  return s.actun == 0;
}

bool terminal_rule(const Statement& s) { return s.flno == -1 && mqmgcom1().doig[at(s.igno)] == 'y'; }

// Decides whether the present pass performs the statement. The tests run from the special cases to
// the general one: writes of updated values skip the pass tests altogether, then reads, displays
// and writes each follow their own rule, and only ordinary writes reach write_rule.
bool carried_out(const Statement& s, std::string& errmes) {
  const Mqmgcom1& m = mqmgcom1();
  const Psimmod1& p = psimmod1();
  const Mgrun1& run = mgrun1();
  const bool prelim = dxinc1().prelim;
  const char doig = m.doig[at(s.igno)];
  if (s.iswr && !s.writeupdatedvalues && dxinc1().updmod) stop(errmes, "E-UPDMOD should be false here");
  if (s.writeupdatedvalues) return m.csiufm[at(s.csno)] == 'y';
  if (s.isrd) {
    const bool init = m.rdinit[at(s.row)] == 'y';
    // The preliminary pass takes only reads marked as initial. In an ordinary run the last line of
    // this block adds the condition that it is the first calculation.
    if (prelim) return doig != 'n' && init;
    if (p.vodurarpass1) return false;
    if (p.vodurarpass2 || p.vodurarpass3) return doig == 'y';
    return doig != 'n' && init && run.calc1;
  }
  if (s.isds) {
    if (prelim || p.vodurarpass1 || p.vodurarpass2) return false;
    return doig == 'y';
  }
  // The preliminary pass and the second pass let through only writes to the terminal; a file write
  // waits for a later pass.
  if (prelim || p.vodurarpass2) return terminal_rule(s);
  if (p.vodurarpass1) return false;
  // All sets are written at one point only: in the third pass if there is one, else in the first
  // subinterval of the first calculation.
  if (s.writeallsets) return p.vodurarpass3 ? run.dowr : run.dowr && run.calc1 && run.ksinta == 1;
  return write_rule(s);
}

void time_line(std::string_view what, std::string& errmes) {
  std::string tmdate(40, ' ');
  hvtdc(tmdate, errmes);
  hv_to_out('t', 0, " [", what, " read/write/display ", tf_trim(tmdate), ".]");
}

// Opens the statement's data file on the read or write channel unless it
// is the one open there.
void open_file(const Statement& s, char newfm, std::string& errmes) {
  Mqmgcom1& m = mqmgcom1();
  Mgrun1& run = mgrun1();
  if (s.isrd) {
    // Consecutive reads from one file carry on in the open file. Opening it again for each
    // statement would lose the position reached in a text file.
    if (s.flno == run.lfnord) return;
    mgcfn(m, s.flno, run.rdfsno, errmes);
    mgcofl(m.afn(s.flno, run.rdfsno), run.rdun, run.lfnord, ' ', 'r', newfm, s.flno, run.rdfsno, m, 0, errmes);
  } else {
    if (s.flno == run.lfnowr) return;
    // A text file is opened without a record length (the opener refuses
    // one), so a record length given for the file cannot stop the write:
    // each line is as long as its writer makes it.
    mgcfn(m, s.flno, run.wrfsno, errmes);
    // The opener is handed the form recorded at the last opening for writing, so `lffowr` may take
    // the new form only after this call.
    mgcofl(m.afn(s.flno, run.wrfsno), run.wrun, run.lfnowr, run.lffowr, 'w', newfm, s.flno, run.wrfsno, m, 0, errmes);
    run.lffowr = newfm;
  }
}

// The array and its arguments as the echo shows them.
std::string echo_text(const Statement& s, std::string& errmes) {
  std::string line(tf_trim(s.cvname));
  if (s.csno > 0 && s.nind > 0) {
    const Mqmgcom1& m = mqmgcom1();
    const Dxinc3& d3 = dxinc3();
    Slots stn{}, eln{};
    for (std::int32_t i = 1; i <= s.nind; ++i) {
      const std::int32_t e = s.argeltno[at(i)];
      if (e < 0) stop(errmes, "E-Do not expect ArgEltNo negative");
      // An element number counts within the full declared set, so a fixed argument is shown with
      // that set; a free argument is shown with the set the statement names.
      stn[at(i)] = e > 0 ? s.fullargsetno[at(i)] : s.argsetno[at(i)];
      eln[at(i)] = e;
    }
    std::string sech(kLine, ' ');
    std::int32_t len = 0;
    hvses3(s.nind, ",", 15, stn, eln, m.mmnst, m.stnam, std::string_view(m.stelst.data(), m.stelst.size()), m.stadd,
           d3.mmel, d3.stel, sech, len, errmes);
    line += sech.substr(0, static_cast<std::size_t>(std::max(len, 0)));
  }
  // Cut to the width of one output line, 132 characters.
  if (line.size() > kLine) line.resize(kLine);
  return line;
}

void echo(const Statement& s, std::string& errmes) {
  const Mqmgcom1& m = mqmgcom1();
  const std::string line = echo_text(s, errmes);
  if (s.isrd) {
    hv_to_out('t', 0, "Reading ", tf_trim(line));
  } else if (s.iswr) {
    if (s.writeoneset)
      hv_to_out('t', 0, "Writing elements of set ", quoted(m.stnam[at(s.setnotowrite)]));
    else if (s.writeallsets)
      hv_to_out('t', 0, "Writing elements of all sets");
    else if (m.wrtabletype[at(s.row)] == 'n')
      hv_to_out('t', 0, "Writing ", tf_trim(line));
    else
      hv_to_out('t', 0, "Write(TABLE) beginning ", quoted(line));
  } else {
    hv_to_out('t', 0, "Displaying ", tf_trim(line));
  }
}

void write_sets(Statement& s, std::string& errmes) {
  const Mqmgcom1& m = mqmgcom1();
  if (s.writeoneset) {
    const std::string name(tf_trim(m.stnam[at(s.setnotowrite)]));
    if (s.ishd) {
      // A requested blank comes first, then a default built from name and label, then the given
      // name. Set REG labelled "Regions" without a long name gets "Set REG Regions".
      if (s.use_blanklongname) {
        s.lname = std::string(kLongName, ' ');
      } else if (s.no_longname) {
        s.lname = tf_fit("Set " + (name.empty() ? std::string(" ") : name) + " " + m.stlb[at(s.setnotowrite)],
                         kLongName);
      } else {
        s.lname = s.longname;
      }
    } else {
      hv_to_out('u', s.actun, "\\\\n! Elements of the set '", name, "\\\\n! -------------------------\\\\n");
    }
    mgwse(s.flform, s.actun, s.setnotowrite, s.header, s.lname, errmes);
    return;
  }
  // Only a Header Array file can take all sets at once; the terminal and text files stop here.
  if (s.flno <= 0 || m.flfm[at(s.flno)] != 'h') stop(errmes, "E-Expect write of all sets to go to HA file");
  const Mgrun1& run = mgrun1();
  mgwase(m.flfm[at(s.flno)], run.wrun, run.calc1 && run.ksinta == 1, psimmod1().vodurarpass3, errmes);
}

// The values as reals in a work array, handed to the GAMS writer.
void write_gams(const Statement& s, std::string& errmes) {
  const Mqmgcom1& m = mqmgcom1();
  if (s.csno <= 0) stop(errmes, "E-Expect CSNO>0 for write to GAMS file");
  // The writer's dimension list and the argument sets passed to it hold seven entries, so an
  // eighth argument has no place.
  if (s.nind > 7) {
    hv_to_out('t', 0, "\\\\n Sorry, writes to GAMS files not yet implemented\\\\n   for Coefficients with more than 7 ",
              "arguments..");
    stop(errmes, "E-GAMS writes not implemented NIND>7");
  }
  Slots sizes{};
  getsizesarray("cs", s.csno, sizes, errmes);
  if (m.cstp[at(s.csno)] == 'i')
    hv_to_out('t', 0, " [Writing integer coefficient ", quoted(s.csname), " as reals.]");
  // An empty coefficient still gets one entry, so the buffer handed on is never of size zero.
  const std::int64_t size = std::max<std::int64_t>(m.cssize[at(s.csno)], 1);
  GamsValues v;
  for (std::size_t k = 0; k < 7; ++k) v.dims[k] = sizes[k];
  OutArrays out;
  // 8-byte values go to the writer as they are held.
  std::vector<double> dbl;
  // The values all go to one real buffer, even for an integer coefficient. The arrays of OutArrays
  // that are not used get a single entry each.
  float onereal = 0.0f;
  std::int32_t oneint = 0;
  out.ints = std::span<std::int32_t>(&oneint, 1);
  if (mgbas1().usedoublec) {
    dbl.assign(static_cast<std::size_t>(size), 0.0);
    out.real = std::span<float>(&onereal, 1);
    out.todbl = true;
    out.dbl = dbl;
    mgccuvv("cs", s.csno, false, "arr-nogaps", true, out, errmes);
    v.dattp = 'd';
    v.darr = dbl;
  } else {
    // Single-precision values use the shared work array, which must stay claimed until the writer
    // has finished with it.
    hvarwi8(size, errmes);
    std::vector<float>& work = hvrwk::state().rwork;
    out.real = std::span<float>(work.data(), static_cast<std::size_t>(size));
    mgccuvv("cs", s.csno, false, "arr-nogaps", true, out, errmes);
    v.dattp = 'r';
    v.arr = out.real;
  }
  std::array<char, 1> setdn{' '};
  mgwrig(mgrun1().wrun, v, s.nind, s.csname, std::span<const std::int32_t>(s.argsetno.data(), 7), dxinc1().echo1,
         false, 1, setdn, true, " ", errmes);
  // Releases the work array claimed above. The double-precision branch used its own vector and
  // claimed nothing.
  if (!mgbas1().usedoublec) hvdrw(errmes);
}

bool parked(std::int32_t csno) {
  // The list can be shorter than the coefficient table; a number past its end counts as not
  // parked.
  const std::vector<bool>& p = coef_alloc().parked;
  return at(csno) < p.size() && p[at(csno)];
}

// The long name of a WRITE to a Header Array file that the model file
// does not give: that of the first earlier READ of the coefficient from a
// Header Array file, else the label, else the name.
std::string write_long_name(const Statement& s) {
  const Mqmgcom1& m = mqmgcom1();
  // The writer takes a blank long name for its default (the name), and
  // this word for a blank one.
  if (s.use_blanklongname) return tf_fit("%none%", kLongName);
  if (!s.no_longname) return s.longname;
  std::int32_t rd = 0;
  // Counts the READs before this statement, since the read tables have one row per READ. In the
  // order READ, WRITE, READ, the third statement has row 2. The count must go up for each READ,
  // also for those the test below rejects.
  for (std::int32_t g = 1; g < s.igno; ++g) {
    if (tf_fit(m.igtp[at(g)], 2) != "rd") continue;
    const auto r = at(++rd);
    const std::int32_t f = m.rdfln[r];
    if (f > 0 && m.rdinit[r] == 'y' && m.flfm[at(f)] == 'h' && m.rdcsn[r] == s.csno && tf_len_trim(m.rdlnm[r]) > 0)
      return tf_fit(m.rdlnm[r], kLongName);
  }
  // Coefficients and variables are numbered separately, so the label must come from the table that
  // `csno` refers to.
  const std::string& label = s.xwrvar ? m.vclb[at(s.csno)] : m.cslb[at(s.csno)];
  if (tf_len_trim(label) > 0) return tf_fit(label, kLongName);
  const std::string_view name = tf_trim(s.cvname);
  return tf_fit(name.empty() ? std::string_view(" ") : name, kLongName);
}

void write_table(const Statement& s, std::string& errmes) {
  const Mqmgcom1& m = mqmgcom1();
  // With this switch a text target gets its heading and values from two separate calls; a Header
  // Array target still goes to mgwrtbl.
  if (debug(232) && s.istx) {
    Slots xwrarg{}, xin{};
    for (std::int32_t k = 1; k <= std::min(s.nind, 7); ++k) {
      // The tables of write arguments are flat, addressed by statement row and argument number,
      // with at most seven arguments.
      xwrarg[at(k)] = m.wrarg[at7(m.mmnwr, s.row, k)];
      xin[at(k)] = m.wrseteltisin[at7(m.mmnwr, s.row, k)];
    }
    mghwct2(s.actun, s.cvname, std::string(1, s.datatype), s.nind, s.n, ",", " ", s.argsetno, s.argeltno, errmes);
    mgwctxa(s.csno, 15, xwrarg, xin, s.actun, s.numsstouse, errmes);
    return;
  }
  mgwrtbl(s.igno, s.row, mgrun1().wrun, errmes);
  // An extra statement's number is no group of the model: its release
  // list would be another statement's.
  if (!s.extra) mgchmemaftig(s.igno, errmes);
}

// False when the write or display is skipped.
bool allocated_or_skipped(const Statement& s, std::string& errmes) {
  const Mqmgcom1& m = mqmgcom1();
  // The allocation flags belong to coefficients. A variable must pass before the lookup, because
  // its number would pick an unrelated coefficient's flag.
  if (s.xwrvar || s.dsvar || m.csisallocated[at(s.csno)]) return true;
  // With this switch a write of an unallocated coefficient is left out silently instead of
  // stopping the run.
  if (debug(234)) return false;
  if (mgbas1().datamanipminmem && !s.extra && parked(s.csno)) {
    // Parked on its scratch file after an earlier group: the group's
    // coefficients come back with their values.
    mgchmembefig(s.igno, errmes);
    if (m.csisallocated[at(s.csno)]) return true;
  }
  if (mgbas1().datamaniplowmem) {
    // A statement already done when it was brought forward is skipped. One not yet done has lost
    // its values, so the run stops.
    if (m.igdone[at(s.igno)]) return false;
    hv_to_out('t', 0, "MGDORWD. DataManipLowMem. Write/display of ", quoted(m.csnam[at(s.csno)]),
              " should have been brought forward.");
    stop(errmes, "E-Expect this to have been done (brought forward)");
  }
  stop(errmes, "E-Coefficient to be written/displayed is not allocated");
}

void write_or_display(const Statement& s, std::string_view txoo, std::string_view datsep, std::string& errmes) {
  const std::string_view writeto = s.ishd ? "har" : s.isds ? "dsp" : s.flno == -1 ? "ter" : "txt";
  const bool variable = s.xwrvar || s.dsvar;
  // Integer coefficients with three or more arguments go out as reals to Header Array files and
  // displays. With two arguments, or on text targets, they stay integers.
  const bool writereal = !variable && s.datatype == 'i' && s.nind > 2 && (s.ishd || s.isds);
  const std::int32_t outunit = s.iswr ? mgrun1().wrun : work_units().dspun;
  mgwcvva(s.csvctp, s.csno, s.writeupdatedvalues, writeto, outunit, s.header, s.lname, true, txoo, datsep, writereal,
          OutArrays{}, true, s.argsetno, s.argeltno, s.ignorevodurarss, s.numsstouse, errmes);
}

void read_coefficient(const Statement& s, std::string_view txooin, std::string& errmes) {
  Mqmgcom1& m = mqmgcom1();
  if (s.csno <= 0) stop(errmes, "E-Expect CSNO>0 for read here");
  const Mgrun1& run = mgrun1();
  // The letters of `chstel` apply only in the first subinterval of the first calculation; at other
  // times four "n"s are passed.
  const std::string letters = run.ksint == 1 && run.calc1 ? tf_fit(mgchel().chstel, 4) : std::string("nnnn");
  std::string txoo(txooin);
  mgrdpcu(s.actun, s.ishd ? "h" : "t", s.header, "cs", s.csno, s.argsetno, s.argeltno,
          m.igvodurar[at(s.igno)] == 'y', letters, dxinc1().echo1, txoo, errmes);
  // Records the text order that the read routine left in `txoo`, or a blank if it left none.
  m.rdtxor[at(s.row)] = txoo.empty() ? ' ' : txoo[0];
  if (dxinc1().prelim && !s.ishd && s.actun == 0) {
    // Typed once: kept for the later passes under the READ's number.
    const std::string digits = four_digits(s.row);
    // The values of READ number 12 are stored under header "0012", where carry_out looks for them
    // later.
    const std::string lname = "Read number " + digits + " from terminal";
    mgwcvva("cs", s.csno, false, "har", dxinc1().rdtun, digits, lname, false, " ", " ", false, OutArrays{}, true,
            s.argsetno, s.argeltno, s.ignorevodurarss, s.numsstouse, errmes);
  }
}

// Everything after the pass rule.
void carry_out(Statement& s, std::string& errmes) {
  Mqmgcom1& m = mqmgcom1();
  const Mgrun1& run = mgrun1();
  const Psimmod1& p = psimmod1();
  const Dxinc1& d1 = dxinc1();
  const bool vodurar = p.vodurarpass1 || p.vodurarpass2 || p.vodurarpass3;
  // In these two passes mgnssbf supplies the number of subsets to use for this statement;
  // otherwise the full count applies.
  if (d1.prelim || p.vodurarpass1) {
    mgnssbf(s.igno, s.numsstouse, errmes);
  } else {
    s.numsstouse = m.numss;
  }
  s.ignorevodurarss = !vodurar;

  s.n.fill(1);
  if (s.csno > 0) {
    const bool variable = s.xwrvar || s.dsvar;
    // The kind decides which tables the declared sets come from. Each object's sets lie next to
    // each other from its pointer on: with pointer 20, the second argument is entry 21.
    s.csvctp = variable ? "vc" : "cs";
    for (std::int32_t i = 1; i <= s.nind; ++i)
      s.fullargsetno[at(i)] = variable ? m.vcstn[at(m.vcstnp[at(s.csno)] + i - 1)]
                                       : m.csstn[at(m.csstnp[at(s.csno)] + i - 1)];
    // The lookup returns seven arguments; the slots beyond them keep their zeros.
    std::array<std::int32_t, 7> sets{}, elts{};
    getrwdseteltargno(tf_fit(m.igtp[at(s.igno)], 2), s.csvctp, s.row, sets, elts, errmes);
    std::copy(sets.begin(), sets.end(), s.argsetno.begin());
    std::copy(elts.begin(), elts.end(), s.argeltno.begin());
  }

  // In an ordinary run a READ touches its file only in the first pass. This branch must come
  // before the file is opened and returns even when the coefficient has no updated values to take
  // over.
  if (s.isrd && !p.vodurarpass2 && !p.vodurarpass3 && !mgrun1().fstpas && !d1.prelim) {
    // Later passes take the values updated in the pass before.
    if (d1.echo1) hv_to_out('t', 0, "Reading ", quoted(s.csname));
    if (m.csiufm[at(s.csno)] == 'y')
      mgutca(s.csno, true, s.argsetno, s.argeltno, s.ignorevodurarss, s.numsstouse, errmes);
    return;
  }

  if (s.isrd && s.flno == -1 && run.kstep == 1 && run.ksint == 1 && d1.didpre) {
    // Typed in the preliminary pass: read back from the scratch file.
    s.actun = d1.rdtun;
    // Must give the same digits that read_coefficient used when it stored the values.
    s.header = four_digits(s.row);
    // The scratch file was last used for writing or for another READ, so the search for the header
    // starts again from its beginning.
    hvrew(s.actun, errmes);
    // From here on the typed values are treated as a Header Array read. The file number stays -1,
    // so no data file is opened for them.
    s.ishd = true;
    s.istx = false;
  }

  // GAMS output is plain text to the opener; `flform` itself keeps the "g", which selects the GAMS
  // writer further down.
  const char newfm = s.flform == 'g' ? 't' : s.flform;
  if ((s.isrd || s.iswr) && s.flno > 0 && (s.ishd || (s.istx && s.actun != 0))) {
    open_file(s, newfm, errmes);
    if (failed(errmes)) return;
  }

  // The echo follows the opening, so a file that failed to open is not announced as being read or
  // written.
  if (d1.echo1) echo(s, errmes);

  // Writes of sets leave here, before the steps that need a coefficient or variable number.
  if (s.writeoneset || s.writeallsets) return write_sets(s, errmes);

  // Only a READ marked in this way may miss its header and go on; for others the missing header is
  // left to the read routine.
  if (s.isrd && s.ishd && m.rdifheaderexists[at(s.row)] == 'y' &&
      !file_has_header(s.actun, str(std::string(tf_trim(s.header))))) {
    if (d1.echo1) hv_to_out('t', 0, "  [Header ", quoted(s.header), " does not exist so nothing read.]");
    // The coefficient keeps what it holds; one not yet allocated is
    // allocated and filled as for a read, so that the statements after the
    // READ find its array with the values a new coefficient starts with.
    if (s.csno > 0 && !m.csisallocated[at(s.csno)]) mgal1c(s.csno, errmes);
    return;
  }

  // A fixed argument counts as size 1. For a first argument over a set of 10 and a second fixed at
  // one element, the sizes are 10 and 1, and the slots after them stay 1.
  if (s.csno > 0)
    for (std::int32_t i = 1; i <= s.nind && i <= 15; ++i)
      s.n[at(i)] = s.argeltno[at(i)] > 0 ? 1 : m.ssz[at(s.argsetno[at(i)])];

  if (s.iswr && s.flform == 'g') return write_gams(s, errmes);

  // A file brings its own text order and separator; without a file the order comes from the run's
  // setting and the separator is a blank.
  std::string txoo = s.flno > 0 ? tf_fit(m.fltoo[at(s.flno)], 3) : tf_fit(run.wtmo, 3);
  const std::string datsep = s.flno > 0 ? std::string(1, m.flspsp[at(s.flno)]) : std::string(" ");

  if (s.iswr && s.wrmap0) {
    mgwmap(m.wrfln[at(s.row)], m.wrhd[at(s.row)], m.wrmaptp[at(s.row)], m.wrcsn[at(s.row)],
           m.wrarg[at7(m.mmnwr, s.row, 1)], s.fullargsetno, s.argsetno, s.argeltno, s.no_longname, s.longname,
           s.actun, s.numsstouse, s.ignorevodurarss, errmes);
    return;
  }
  // This kind of READ has a routine of its own, but the text order is still recorded as for other
  // reads.
  if (s.isrd && m.rdtp[at(s.row)] == 'e') {
    mgrmpe(s.igno, s.actun, s.fullargsetno, s.argsetno, s.argeltno, s.numsstouse, s.ignorevodurarss, txoo, errmes);
    m.rdtxor[at(s.row)] = txoo.empty() ? ' ' : txoo[0];
    return;
  }

  if (s.iswr) {
    // The name is settled before the branch for tables. Only Header Array files store one, and the
    // lookup needs a positive number.
    if (s.ishd && s.csno > 0) s.lname = write_long_name(s);
    // write_table handles the release after the statement itself, so it returns without reaching
    // the call at the end.
    if (m.wrtabletype[at(s.row)] != 'n') return write_table(s, errmes);
  }

  if (s.iswr || s.isds) {
    if (!allocated_or_skipped(s, errmes)) return;
    write_or_display(s, txoo, datsep, errmes);
  } else {
    read_coefficient(s, txoo, errmes);
  }
  if (!s.extra) mgchmemaftig(s.igno, errmes);
}

}  // namespace

// Entry point. Numbers 1 to numig are the model's statements, higher ones are extra statements,
// and a negative one writes updated values. A refused statement returns with its message in
// `errmes`; one that the present pass leaves out returns before any file is opened or any line is
// echoed.
void mgdorwd(std::int32_t ignopassedin, std::string& errmes) {
  CallName cn(kName);
  Statement s;
  if (!identify(ignopassedin, s, errmes)) return;
  if (!carried_out(s, errmes)) return;
  // The time lines are printed only for statements that are carried out, so skipped ones leave no
  // trace.
  const bool times = debug(242);
  if (times) time_line("Starting", errmes);
  carry_out(s, errmes);
  if (times) time_line("Ended", errmes);
}

}  // namespace hv
