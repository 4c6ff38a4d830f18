// The Auxiliary Table file readers.
#include "model/aux_table_read.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include "core/callstack.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "har/data_get.h"
#include "model/aux_file_checks.h"
#include "model/aux_table_rules.h"
#include "model/axs_splitting.h"
#include "model/engine_counts.h"
#include "model/mqmgcom1.h"
#include "model/setexp_stacks.h"
#include "model/table_alloc.h"
#include "sys/switches.h"

namespace hv {

namespace {

// Reads one header at a time into a table column. Each helper first checks the number of values
// the header holds against the count asked for (`enough`) and against the room of the destination
// (`room`), and only then calls getimc or getcvc. The counts come from the caller, so a count that
// is itself read from the file has to be read and checked before the headers it sizes. `errmes` is
// the caller's string, held by reference, so a Reader must not outlive it.
struct Reader {
  std::int32_t unit;
  std::string& errmes;
  std::string lname;

  // A header that holds fewer values than its count asks for would leave
  // the rest of the table as it was.
  void enough(std::string_view hd, std::int64_t n) const {
    // A negative number from aux_header_entries is not treated as a shortage here; the read that
    // follows deals with it. A count of zero or below asks for nothing and also passes.
    const std::int64_t held = aux_header_entries(unit, hd);
    if (n > 0 && held >= 0 && held < n) {
      aux_corrupt(unit, "header \"" + std::string(hd) + "\" holds " + std::to_string(held) + " values, not the " +
                            std::to_string(n) + " asked for");
    }
  }
  // A header that holds more values than the table has room for: the
  // count that sized the table and the header disagree.
  void room(std::string_view hd, std::size_t cap) const { aux_check_room(unit, hd, cap); }
  // Reads `n` integers into the start of `v`. The size of `v` is taken as the table's capacity, so
  // the column must be sized before the call; entries past `n` are not asked for.
  void ints(std::string_view hd, std::vector<std::int32_t>& v, std::int32_t n) {
    enough(hd, n);
    room(hd, v.size());
    getimc(unit, hd, v, static_cast<std::int32_t>(v.size()), 1, n, 1, lname, errmes);
  }
  void ints7(std::string_view hd, std::vector<std::int32_t>& v, std::int32_t cap, std::int32_t n) {
    // A row takes seven integers, so 3 rows need 21 values. The product is formed in 64 bits so
    // that a large row count cannot wrap and slip past the check.
    enough(hd, static_cast<std::int64_t>(n) * 7);
    // `cap` counts rows, not integers, and a negative one is taken as no room rather than turning
    // into a huge unsigned size.
    room(hd, static_cast<std::size_t>(std::max(cap, 0)) * 7);
    getimc(unit, hd, v, cap, 7, n, 7, lname, errmes);
  }
  void texts(std::string_view hd, std::vector<std::string>& v, std::int32_t n, std::int32_t width) {
    enough(hd, n);
    room(hd, v.size());
    // The strings are brought to the full column width before getcvc fills them, as it is told to
    // expect `width` characters each.
    pad_columns(static_cast<std::size_t>(width), v);
    getcvc(unit, hd, v, static_cast<std::int32_t>(v.size()), 1, n, width, lname, errmes);
  }
  // One-character strings into a letter column.
  void letters(std::string_view hd, std::vector<char>& v, std::int32_t n) {
    enough(hd, n);
    // The strings are sized from the count, at least one, and not from `v`. The room check
    // therefore compares the header with `n` itself, which is stricter than in `ints`, where spare
    // table entries count as room. The copy below indexes `v` up to n - 1, so `v` must already
    // hold `n` letters.
    std::vector<std::string> s(static_cast<std::size_t>(std::max(n, 1)), std::string(1, ' '));
    room(hd, s.size());
    getcvc(unit, hd, s, static_cast<std::int32_t>(s.size()), 1, n, 1, lname, errmes);
    for (std::int32_t k = 0; k < n; ++k) v[static_cast<std::size_t>(k)] = s[static_cast<std::size_t>(k)][0];
  }
  std::int32_t one_int(std::string_view hd) {
    // One slot gives a room of one, so the header is expected to hold a single value.
    std::vector<std::int32_t> v(1, 0);
    ints(hd, v, 1);
    return v[0];
  }
};

// Builds the message in a copy, leaving the caller's `errmes` as it was, and stops with the
// program-error code. Callers still return straight after it, so that no later step works with the
// refused value.
void internal_stop(std::string_view routine, const std::string& errmes, std::string_view text) {
  std::string msg = errmes;
  tf_set_message(msg, text);
  error_stop(routine, msg, prog_err_id);
}

// The count is clamped to the column: a negative `n` sums nothing and one past the end sums the
// whole column. For {2, 0, 3}, n = 2 gives 2 and n = 9 gives 5.
std::int32_t sum_first(const std::vector<std::int32_t>& v, std::int32_t n) {
  return std::accumulate(v.begin(), v.begin() + std::clamp<std::ptrdiff_t>(n, 0, std::ssize(v)), 0);
}

// Starts of each object's argument sets in its family's list.
void argument_starts(std::vector<std::int32_t>& stnp, const std::vector<std::int32_t>& nind, std::int32_t n) {
  if (n < 1) return;
  // Starts are 1-based, and each is the previous start plus the previous object's number of
  // arguments. Counts of 2, 0, 3 give starts 1, 3, 3: an object without arguments shares its start
  // with the next, so a start means something only together with its count.
  stnp[0] = 1;
  for (std::int32_t k = 1; k < n; ++k)
    stnp[static_cast<std::size_t>(k)] = stnp[static_cast<std::size_t>(k - 1)] + nind[static_cast<std::size_t>(k - 1)];
}

// Letters "y"/"n" into flags; any other letter stops the run.
bool yes_no(std::vector<char>& scratch, std::int32_t n, std::vector<bool>& out, std::string_view bad,
            const std::string& errmes, bool with_letter) {
  // `out` must already hold `n` flags. On a bad letter the flags before it have been set and the
  // result is false, which tells the caller to read no further.
  for (std::int32_t k = 0; k < n; ++k) {
    const char c = scratch[static_cast<std::size_t>(k)];
    if (c == 'y' || c == 'n') {
      out[static_cast<std::size_t>(k)] = c == 'y';
    } else {
      internal_stop("MGRXT1", errmes, with_letter ? std::string(bad) + c : std::string(bad));
      return false;
    }
  }
  return true;
}


void loops(Reader& r, Mqmgcom1& m) {
  const std::int32_t nmlp = r.one_int("NMLP");
  if (nmlp < 0) aux_corrupt(r.unit, "header \"NMLP\" holds " + std::to_string(nmlp));
  // More marks than the file holds is damage; more than the program's
  // table takes, a limit of the program.
  aux_check_count(r.unit, "LPIG", nmlp, "header \"NMLP\"");
  if (nmlp > static_cast<std::int32_t>(kLoopIgArray)) {
    internal_stop("MGRXT1", r.errmes, "E-Header \"NMLP\": more than 600 loop marks");
    return;
  }
  m.numloopig = nmlp;
  const auto n = static_cast<std::size_t>(std::max(nmlp, 0));
  // The file stores the marks by column, the program by record, so the columns are read into local
  // vectors first. They have the full size of the program's table, which makes the room check test
  // against that limit and not against the count.
  std::vector<std::int32_t> lpig(kLoopIgArray), lpin(kLoopIgArray), lpsn(kLoopIgArray), lpmi(kLoopIgArray),
      lplv(kLoopIgArray);
  std::vector<char> lpbe(kLoopIgArray);
  std::vector<std::string> lpnm(kLoopIgArray, std::string(32, ' '));
  r.ints("LPIG", lpig, nmlp);
  r.ints("LPIN", lpin, nmlp);
  r.ints("LPSN", lpsn, nmlp);
  r.ints("LPMI", lpmi, nmlp);
  r.letters("LPBE", lpbe, nmlp);
  r.texts("LPNM", lpnm, nmlp, 32);
  r.ints("LPLV", lplv, nmlp);
  for (std::size_t k = 0; k < n; ++k) {
    Tploopig& l = m.loopigarray[k];
    l.igno = lpig[k];
    l.indexnumber = lpin[k];
    l.setnumber = lpsn[k];
    l.matchingigno = lpmi[k];
    l.beginendtype = lpbe[k];
    l.loopname = lpnm[k];
    l.looplevel = lplv[k];
    // No header supplies this field; every mark read starts at -1.
    l.loopvalue = -1;
  }
  // The check is passed only the unit and cannot see the local columns, so it runs once the
  // records are filled, and before files are assigned to the loops.
  check_as_read(r.unit, "LPBE");
  assign_loop_axs_files(nmlp);
}

void coefficients(Reader& r, Mqmgcom1& m, std::int32_t& numucs) {
  const std::int32_t n = m.numcs;
  r.texts("CSNM", m.csnam, n, 12);
  r.ints("CNIN", m.csnind, n);
  // The argument counts are checked before anything is derived from them: `argument_starts` adds
  // them up to place each coefficient's sets in the "CSTN" list.
  check_as_read(r.unit, "CNIN");
  r.ints("CSTN", m.csstn, m.ncsstn);
  argument_starts(m.csstnp, m.csnind, n);
  // From here until "CSTP" is read, `cstp` holds the "CSOW" letters. The check and the conversion
  // to flags must both stay in that stretch, since the later read overwrites them.
  r.letters("CSOW", m.cstp, n);  // the type column serves as scratch
  check_as_read(r.unit, "CSOW");
  if (!yes_no(m.cstp, n, m.csow, "E-Unexpected CSOW", r.errmes, false)) return;
  r.letters("CSSM", m.cssmch, n);
  r.letters("CSTP", m.cstp, n);
  r.letters("CSAS", m.csas, n);
  r.letters("CSVT", m.csvpqtype, n);
  r.ints("CSCL", m.cschlen, n);
  r.letters("CSNU", m.csnud, n);
  r.ints("CSMD", m.csmpdm, n);
  r.ints("CSMC", m.csmpcd, n);
  r.letters("CSIU", m.csiufm, n);
  r.ints("CSDI", m.csdif, n);
  r.texts("CSLB", m.cslb, n, 80);
  r.ints("CSRP", m.csvrp, n);
  m.tpcsvr = r.one_int("TPCR");
  // The count comes from the file itself, so it is compared with what "CSRT" holds before it is
  // used to size that read.
  aux_check_count(r.unit, "CSRT", m.tpcsvr, "header \"TPCR\"");
  r.letters("CSRT", m.csvrst, m.tpcsvr);
  numucs = r.one_int("NUCS");
  r.letters("CSPI", m.csvodurar, n);
  r.texts("CSMT", m.csmptp, n, 2);
}

void sets(Reader& r, Mqmgcom1& m) {
  const std::int32_t n = m.numst;
  if (n >= 1) {
    r.texts("STNM", m.stnam, n, 12);
    r.ints("SZUB", m.stszub, n);
    r.ints("ELAD", m.stadd, n);
    r.texts("STLB", m.stlb, n, 80);
    r.texts("STEH", m.stelhd, n, 4);
    r.ints("STEF", m.stelfn, n);
    r.letters("ELST", m.stelst, n);
    r.letters("STTP", m.sttp, n);
    r.ints("STIS", m.stiscn, n);
    r.ints("STIE", m.stiecn, n);
    r.ints("STSI", m.stisin, n);
    r.ints("STEI", m.stiein, n);
    r.texts("STTM", m.stistm, n, 6);
    r.ints("STZC", m.stszcn, n);
    r.letters("STZS", m.stszst, n);
    r.letters("STPS", m.stvodurar, n);
  }
  // Room for the Command file's extra sets.
  for (std::int32_t s = std::max(n, 0); s < m.mmnst; ++s) m.stvodurar[static_cast<std::size_t>(s)] = '?';
  // Runs even when there are no sets. The stored expressions are read before the evaluator's
  // stacks are set up.
  mgrdsetexpinfo(n, r.unit, r.errmes);
  mgasetexpstack(mgdebg().on(211), r.errmes);
}

void subsets(Reader& r, Mqmgcom1& m) {
  const std::int32_t n = m.numss;
  r.ints("SSLS", m.ssltsn, n);
  r.ints("SSBS", m.ssbgsn, n);
  r.ints("SSEF", m.ssenfn, n);
  r.texts("SSEH", m.ssenhd, n, 4);
  r.letters("SSPS", m.ssvodurar, n);
  r.letters("SSTP", m.sstp, n);
  // Marks the spare entries past the count so that they do not keep old contents. With 3 subsets
  // and room for 5, the entries at indexes 3 and 4 are reset.
  for (std::int32_t u = std::max(n, 0); u < m.mmnss; ++u) {
    const auto i = static_cast<std::size_t>(u);
    m.ssvodurar[i] = '?';
    m.ssenhd[i] = "    ";
    m.ssenfn[i] = 0;
  }
}

void files(Reader& r, Mqmgcom1& m) {
  const std::int32_t n = m.numfl;
  if (n >= 1) {
    // `flstat` is overwritten by the "FLST" read below, so the flags must be taken from it first.
    // Any letter but 'y' gives false.
    r.letters("FLSM", m.flstat, n);  // the status column serves as scratch
    for (std::int32_t f = 0; f < n; ++f)
      m.flsm[static_cast<std::size_t>(f)] = m.flstat[static_cast<std::size_t>(f)] == 'y';
    r.texts("FLTP", m.fltyp, n, 3);
    r.letters("FLST", m.flstat, n);
    r.letters("FLFM", m.flfm, n);
    r.texts("FLLN", m.fllnam, n, 20);
    r.texts("FLAN", m.flanam, n, 40);
    r.texts("FLTO", m.fltoo, n, 3);
    r.letters("FLSP", m.flspsp, n);
  }
  // One letter more than there are files is read, so this stays outside the block above: with no
  // files there is still one letter, and `fludst` needs room for the count plus one.
  r.letters("FLUS", m.fludst, n + 1);
}

void reads(Reader& r, Mqmgcom1& m) {
  const std::int32_t n = m.numrd;
  if (n < 1) return;
  r.ints("RDFN", m.rdfln, n);
  r.ints7("RDAG", m.rdarg, m.mmnrd, n);
  r.ints7("RDEI", m.rdseteltisin, m.mmnrd, n);
  r.letters("RDIN", m.rdinit, n);
  r.texts("RDHD", m.rdhd, n, 4);
  r.letters("RDTP", m.rdtp, n);
  r.texts("RDLN", m.rdlnm, n, 70);
  r.letters("RDIH", m.rdifheaderexists, n);
  // The coefficient of the k-th READ is the first of the k-th "rd" group's
  // list (0 for a group that lists nothing, which the rules refuse).
  std::int64_t start = 0;
  // Needs the group kinds, list lengths and lists that `mgrxt1` loads before calling here. `start`
  // is the 0-based position of the current group's list and moves on for groups of every kind, not
  // just "rd". With lengths 2, 3, 1 and kinds "st", "rd", "rd", the two READs take the entries at
  // indexes 2 and 5.
  std::int32_t k = 0;
  for (std::int32_t g = 0; g < m.numig && k < n; ++g) {
    const auto i = static_cast<std::size_t>(g);
    if (m.igtp[i] == "rd") {
      const bool any = m.ncsrig[i] >= 1 && start < std::ssize(m.csrig);
      m.rdcsn[static_cast<std::size_t>(k++)] = any ? m.csrig[static_cast<std::size_t>(start)] : 0;
    }
    start += m.ncsrig[i];
  }
}

void transfers(Reader& r, Mqmgcom1& m) {
  const std::int32_t n = m.numtr;
  if (n < 1) return;
  r.ints("TRF1", m.trfln1, n);
  r.ints("TRF2", m.trfln2, n);
  r.texts("TRHD", m.trhd, n, 4);
  r.letters("TRIH", m.trifheaderexists, n);
}

void writes(Reader& r, Mqmgcom1& m) {
  const std::int32_t n = m.numwr;
  if (n < 1) return;
  r.ints("WRFN", m.wrfln, n);
  r.texts("WRHD", m.wrhd, n, 4);
  r.letters("WRVL", m.wrvltp, n);
  r.texts("WRLN", m.wrln, n, 70);
  r.texts("WRLB", m.wrlb, n, 80);
  r.ints7("WRAG", m.wrarg, m.mmnwr, n);
  r.ints7("WREI", m.wrseteltisin, m.mmnwr, n);
  r.ints("WRCN", m.wrcsn, n);
  r.letters("WRTB", m.wrtabletype, n);
  r.ints("WRTN", m.numcvwritetable, n);
  check_as_read(r.unit, "WRTN");
  // Rows whose table type is 'n' add nothing: counts 3, 4, 5 with 'n' on the second give 8. The
  // sum is kept in 64 bits so that the limit is tested on the true total before it is narrowed.
  std::int64_t total = 0;
  for (std::int32_t w = 0; w < n; ++w)
    if (m.wrtabletype[static_cast<std::size_t>(w)] != 'n') total += m.numcvwritetable[static_cast<std::size_t>(w)];
  if (total > static_cast<std::int64_t>(m.cvwritetable.size())) {
    internal_stop("MGRXT1", r.errmes, "E-Header \"WRCV\": more than 10000 entries");
    return;
  }
  m.totcvwritetable = static_cast<std::int32_t>(total);
  getimc(r.unit, "WRCV", m.cvwritetable, static_cast<std::int32_t>(m.cvwritetable.size()), 1, m.totcvwritetable, 1,
         r.lname, r.errmes);
  // `wrtp` holds the "WRVR" letters until "WRTP" is read further down, so the check and the flags
  // have to come before that read.
  r.letters("WRVR", m.wrtp, n);  // the kind column serves as scratch
  check_as_read(r.unit, "WRVR");
  for (std::int32_t w = 0; w < n; ++w) {
    const char c = m.wrtp[static_cast<std::size_t>(w)];
    if (c != 'y' && c != 'n') {
      internal_stop("MGRXT1", r.errmes, std::string("E-Unexpected WRTP value: ") + c);
      return;
    }
    m.wrvar[static_cast<std::size_t>(w)] = c == 'y';
  }
  r.letters("WRTP", m.wrtp, n);
  r.letters("WRMT", m.wrmaptp, n);
}

void displays(Reader& r, Mqmgcom1& m) {
  const std::int32_t n = m.numds;
  if (n < 1) return;
  r.texts("DSLB", m.dslb, n, 80);
  r.ints7("DSAG", m.dsarg, m.mmnds, n);
  r.ints7("DSEI", m.dsseteltisin, m.mmnds, n);
  r.ints("DSCN", m.dscsn, n);
}

// Echo off while reading; the setting as it was afterwards.
struct EchoOff {
  std::string was = std::string(5, ' ');
  std::string& errmes;
  explicit EchoOff(std::string& e) : errmes(e) {
    hveha(was, errmes);
    hvseha("off", errmes);
  }
  // Restores the setting on every return from the reader, early ones included. The saved value
  // sits in a blank-padded field, hence the trim.
  ~EchoOff() { hvseha(tf_trim(was), errmes); }
};

}  // namespace

void mgrxt1(std::int32_t axtun, std::string_view caller, std::string& datext, bool pgdoeq, std::int32_t& numucs,
            std::string& errmes) {
  CallName cn("MGRXT1");
  (void)caller;
  (void)pgdoeq;
  EchoOff echo(errmes);
  Mqmgcom1& m = mqmgcom1();
  Reader r{axtun, errmes, std::string(70, ' ')};

  std::vector<std::string> dtxt(1, std::string(40, ' '));
  r.texts("DTXT", dtxt, 1, 40);
  // The result takes the length `datext` has on entry, so the caller must size it beforehand.
  datext = tf_fit(dtxt[0], datext.size());

  const std::int32_t ng = m.numig;
  r.texts("IGTP", m.igtp, ng, 2);
  r.ints("IGLN", m.iglno, ng);
  r.ints("IGCN", m.igcno, ng);
  r.ints("NCSR", m.ncsrig, ng);
  // Must precede the "CSRI" read: the list lengths split that list among the groups, and `reads`
  // later walks it by them.
  check_as_read(r.unit, "NCSR");
  r.ints("CSRI", m.csrig, m.tcsrig);
  r.letters("IGPS", m.igvodurar, ng);
  r.ints("IGTN", m.igtbn, ng);

  const std::int32_t nf = m.numfm;
  r.letters("FMHR", m.fmhasras, nf);
  r.ints("FSLM", m.fmsizelhsmapinfo, nf);
  check_as_read(r.unit, "FSLM");
  // The per-formula sizes, checked just above, add up to the length of the "FMLM" list. Sizes 2,
  // 0, 3 give 5. If all are zero, the table still gets one entry while no values are asked for.
  // The table has to be obtained before the read, because `ints` takes its capacity from the
  // vector's size.
  m.topfmlhsmapinfo = sum_first(m.fmsizelhsmapinfo, nf);
  m.dimfmlhsmapinfo = std::max(m.topfmlhsmapinfo, 1);
  std::int32_t cap = 0;
  obtain_table("MGRXT1", m.dimfmlhsmapinfo, cap, m.fmlhs_held, errmes, m.fmlhsmapinfo);
  r.ints("FMLM", m.fmlhsmapinfo, m.topfmlhsmapinfo);
  r.letters("FMIN", m.fminit, nf);
  r.ints("FMLC", m.fmlscn, nf);
  r.letters("FMTP", m.fmtp, nf);
  r.letters("FMRA", m.fmhasrandom, nf);

  loops(r, m);
  r.texts("INNM", dxinc5().innam, dxinc5().numin, 12);

  if (m.numcs >= 1) coefficients(r, m, numucs);
  sets(r, m);
  subsets(r, m);
  files(r, m);
  // Has to follow the statement group reads above, from which each READ takes its coefficient.
  reads(r, m);
  transfers(r, m);
  writes(r, m);
  displays(r, m);
}

void mgrxt2(std::int32_t axtun, std::string_view caller, bool pgdoeq, bool pgdsim, std::string& errmes) {
  CallName cn("MGRXT2");
  (void)caller;
  (void)pgdsim;
  EchoOff echo(errmes);
  Mqmgcom1& m = mqmgcom1();
  Dxinc1& d1 = dxinc1();
  Dxcomp& cp = dxcomp();
  Reader r{axtun, errmes, std::string(70, ' ')};

  bool do_vars = false, do_eqs = false;
  // Without `pgdoeq` the variables and equations are left alone, and just the complementarities at
  // the end are read.
  if (pgdoeq) {
    do_vars = m.numvc >= 1;
    do_eqs = m.numeq >= 1;
  }
  if (do_vars) {
    const std::int32_t n = m.numvc;
    r.texts("VCNM", m.vcnam, n, 15);
    r.letters("VCST", m.vcstat, n);
    r.ints("VNIN", m.vcnind, n);
    check_as_read(axtun, "VNIN");
    argument_starts(m.vcstnp, m.vcnind, n);
    r.ints("VSTN", m.vcstn, m.nvcstn);
    r.letters("VCPG", m.vcpgch, n);
    r.texts("VCLB", m.vclb, n, 80);
    r.ints("NCSV", m.ncsmvc, n);
    check_as_read(axtun, "NCSV");
    r.ints("CSMV", m.csmvc, m.tcsmvc);
    r.ints("VCLV", m.vclev, n);
    r.texts("VCLC", m.vclevc, n, 16);
    r.letters("VCVT", m.vcvpqtype, n);
    r.ints("VCBE", m.vcbseq, n);
    // Packs the types of the variables with status 'c', in order, into a list of their own.
    // Statuses c, b, c with types x, y, z give x, z and a count of 2. The bound keeps a surplus
    // from being written past the list while the counting goes on, so that the comparison below
    // sees the real number.
    std::int32_t kcvc = 0;
    d1.cvcvpqtype.assign(static_cast<std::size_t>(std::max(d1.numcvc, 1)), ' ');
    for (std::int32_t v = 0; v < n; ++v) {
      if (m.vcstat[static_cast<std::size_t>(v)] != 'c') continue;
      if (kcvc < d1.numcvc) d1.cvcvpqtype[static_cast<std::size_t>(kcvc)] = m.vcvpqtype[static_cast<std::size_t>(v)];
      ++kcvc;
    }
    if (kcvc != d1.numcvc) {
      internal_stop("MGRXT2", errmes, "E-KCVC/NUMCVC problem");
      return;
    }
    r.letters("VCTP", m.vctp, n);
    r.letters("VCHO", m.vchasios, n);
    // Sized here, at least one entry each, because `letters` writes into its column without
    // enlarging it.
    d1.cvctp.assign(static_cast<std::size_t>(std::max(d1.numcvc, 1)), ' ');
    d1.bvctp.assign(static_cast<std::size_t>(std::max(d1.numbvc, 1)), ' ');
    r.letters("CVTP", d1.cvctp, d1.numcvc);
    r.letters("BVTP", d1.bvctp, d1.numbvc);
  }
  if (do_eqs) {
    const std::int32_t n = m.numeq;
    r.texts("EQNM", m.eqnam, n, 20);
    r.texts("EQLB", m.eqlb, n, 80);
    r.letters("EQST", m.eqstat, n);
    r.ints("ENIN", m.eqnind, n);
    check_as_read(axtun, "ENIN");
    argument_starts(m.eqstnp, m.eqnind, n);
    r.ints("ESTN", m.eqstn, m.neqstn);
    r.letters("EQPG", m.eqpgch, n);
    r.ints("ENSB", m.eqnsubmat, n);
    r.ints("EOIN", m.eqoccinfo, m.topeqoccinfo);
    r.ints("VOIN", m.vcoccinfo, m.topvcoccinfo);
    r.ints("VOSI", m.vcoccsinfo, m.topvcoccinfo);
    // The condensed-equation tables may be set up once while held; a second attempt stops with the
    // allocation error instead of replacing them.
    if (m.ceq_held) {
      error_stop("MGRXT2", errmes, alloc_err_id, kTableAllocStatus);
      return;
    }
    m.numceq = 0;
    m.ceqnam.clear();
    for (std::int32_t e = 0; e < n; ++e) {
      const auto i = static_cast<std::size_t>(e);
      if (m.eqstat[i] != 'c') continue;
      ++m.numceq;
      m.ceqnam.push_back(tf_fit(m.eqnam[i], 20));
    }
    // One value per pair of condensed equation and condensed variable, so 3 and 4 give 12, each
    // starting at -1. The size is computed unsigned and wide, with a negative variable count taken
    // as zero.
    m.ceqrinfo.assign(static_cast<std::size_t>(m.numceq) * static_cast<std::size_t>(std::max(d1.numcvc, 0)), -1.0f);
    m.ceq_held = true;
  }
  // Here the complementarity is the second dimension: 11 integers for each, with room for `mmncp`
  // of them. In the tables read by `ints7` the statement is the first dimension.
  getimc(axtun, "CPIN", cp.cpint, 11, std::max(cp.mmncp, 0), 11, cp.numcp, r.lname, errmes);
  r.texts("CPCH", cp.cpchar, cp.numcp, 63);
}

}  // namespace hv
