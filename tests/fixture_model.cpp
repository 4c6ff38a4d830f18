// Test support: the model fixture writer (records, headers and files from
// one model description).
#include "fixture_model.h"

#include <algorithm>
#include <filesystem>
#include <numeric>
#include <span>
#include <stdexcept>

#include "core/textfield.h"
#include "har/data_put.h"
#include "har/metadata.h"
#include "har/v3_arrays.h"
#include "sys/close.h"
#include "sys/creation.h"
#include "sys/fileio.h"
#include "sys/open.h"
#include "sys/units.h"

namespace hv::fixture {

namespace {

// Turns one Model into the files of a model folder. write_model leads the way: axs_records builds
// record payloads that write_axs frames and writes as bytes, axt_headers flattens the model's
// lists into named headers that write_axt puts in order, and write_data_files writes the data
// arrays. Counts are mostly derived from the lists themselves, and loop_marks gives both the
// records and the headers the same order of loop marks. A file's unit comes from take_unit and
// goes back through give_unit after the file is closed. Integers in the records are four bytes,
// low byte first, whatever the host's order.
std::string i4(std::int32_t v) {
  std::string s(4, '\0');
  const auto u = static_cast<std::uint32_t>(v);
  for (int k = 0; k < 4; ++k) s[static_cast<std::size_t>(k)] = static_cast<char>((u >> (8 * k)) & 0xffu);
  return s;
}

// Fixed-width text: with n = 5, "abc" becomes "abc" and two spaces, and "abcdef" is cut to
// "abcde". Too long a name is cut silently, so two names that differ only past the width come out
// the same.
std::string fit(const std::string& s, std::size_t n) {
  std::string r = s.substr(0, std::min(s.size(), n));
  r.resize(n, ' ');
  return r;
}

std::int32_t count(std::size_t n) { return static_cast<std::int32_t>(n); }

// Sums f over the list, giving 0 for an empty one. It is used for the lengths of lists that are
// laid end to end.
template <class T, class F>
std::int32_t total(const std::vector<T>& v, F f) {
  std::int32_t t = 0;
  for (const T& x : v) t += f(x);
  return t;
}

// Header builders.
Header chars(const std::string& name, std::int32_t width, std::vector<std::string> strings) {
  Header h;
  h.name = name;
  h.chars = true;
  h.width = width;
  // Each string is brought to the header's width here, so callers may pass names of any length,
  // including empty ones, which become blanks.
  for (std::string& s : strings) s = fit(s, static_cast<std::size_t>(width));
  h.strings = std::move(strings);
  h.lname = "Fixture " + name;
  return h;
}

// f gives one character per item, and item i of the list becomes string i of the header, of width
// 1.
template <class T, class F>
Header letters(const std::string& name, const std::vector<T>& v, F f) {
  std::vector<std::string> s;
  for (const T& x : v) s.emplace_back(1, f(x));
  return chars(name, 1, s);
}

template <class T, class F>
Header texts(const std::string& name, std::int32_t width, const std::vector<T>& v, F f) {
  std::vector<std::string> s;
  for (const T& x : v) s.push_back(f(x));
  return chars(name, width, s);
}

Header ints(const std::string& name, std::vector<std::int32_t> v, std::int32_t rows = -1, std::int32_t cols = 1) {
  Header h;
  h.name = name;
  // Negative rows mean one row per value, while an explicit 0 stays 0. The size has to be read
  // before v is moved from below.
  h.rows = rows < 0 ? count(v.size()) : rows;
  h.cols = cols;
  h.ints = std::move(v);
  h.lname = "Fixture " + name;
  return h;
}

// One integer per item in list order, so row i of every column built from the same list belongs to
// the same item.
template <class T, class F>
Header column(const std::string& name, const std::vector<T>& v, F f) {
  std::vector<std::int32_t> out;
  for (const T& x : v) out.push_back(f(x));
  return ints(name, out);
}

// Argument patterns: r rows of 7, column-major.
template <class T, class F>
Header patterns(const std::string& name, const std::vector<T>& v, F f) {
  const std::size_t r = v.size();
  std::vector<std::int32_t> out(r * 7, 0);
  for (std::size_t i = 0; i < r; ++i) {
    const Args& a = f(v[i]);
    // Column-major place: with r = 2 items, argument k = 1 of item i = 0 goes to out[2], next to
    // the same argument of item 1 in out[3].
    for (std::size_t k = 0; k < 7; ++k) out[k * r + i] = a[k];
  }
  return ints(name, out, count(r), 7);
}

}  // namespace

// Each loop gives a begin and an end mark, and sorting by group puts them in statement order.
// Loops over groups 2 to 9 and 4 to 7 give b2, b4, e7, e9. The `loop` member leads back to the
// place in m.loops. Marks must not share a group, as std::sort leaves the order of equal ones
// open.
std::vector<LoopMark> loop_marks(const Model& m) {
  std::vector<LoopMark> marks;
  for (std::size_t l = 0; l < m.loops.size(); ++l) {
    marks.push_back({m.loops[l].begin_group, 'b', l});
    marks.push_back({m.loops[l].end_group, 'e', l});
  }
  std::sort(marks.begin(), marks.end(), [](const LoopMark& a, const LoopMark& b) { return a.group < b.group; });
  return marks;
}

// Builds the payloads alone; frame_records adds the lengths. Section names are records of four
// characters, and data records begin with the four spaces of `lead`. Values carry no names of
// their own, so their order within a record is their only identity.
std::vector<std::string> axs_records(const Model& m) {
  const Head& h = m.head;
  std::vector<std::string> r;
  const std::string lead = "    ";
  r.push_back("XSVN");
  r.push_back(lead + i4(h.version));
  r.push_back("BENF");
  r.push_back(lead + i4(h.numcvc) + i4(h.xcvcsn) + i4(h.numbvc) + i4(h.xbvcsn));
  // These totals are the lengths of the lists that axt_headers lays end to end as "CSRI" and
  // "CSMV": groups with 3, 0 and 2 coefficients give 5. Both sides must go on counting the same
  // lists.
  const std::int32_t tcsrig = total(m.groups, [](const Group& g) { return count(g.coefs.size()); });
  const std::int32_t tcsmvc = total(m.variables, [](const Variable& v) { return count(v.coefs.size()); });
  r.push_back(lead + i4(count(m.groups.size())) + i4(tcsrig) + i4(tcsmvc));
  r.push_back(lead + i4(count(m.index_names.size())));
  r.push_back(lead + i4(count(m.formulas.size())));
  r.push_back(lead + i4(h.topeqoccinfo) + i4(h.topvcoccinfo));
  r.push_back("DXEN");
  {
    std::string p = lead;
    for (std::int32_t v : h.dx) p += i4(v);
    r.push_back(p);
  }
  r.push_back("BPNF");
  {
    std::string p = lead;
    // Each flag takes a whole four-byte integer, 1 or 0, in the order of the array.
    for (bool b : h.flags) p += i4(b ? 1 : 0);
    r.push_back(p);
  }
  {
    // Argument totals over all coefficients, variables and equations, equal to the lengths of
    // "CSTN", "VSTN" and "ESTN".
    const std::int32_t ncsstn = total(m.coefficients, [](const Coefficient& c) { return count(c.args.size()); });
    const std::int32_t nvcstn = total(m.variables, [](const Variable& v) { return count(v.args.size()); });
    const std::int32_t neqstn = total(m.equations, [](const Equation& e) { return count(e.args.size()); });
    // Position alone tells these values apart. The argument totals stand here as variables,
    // equations, coefficients, which is not the order in which they are calculated above.
    const std::int32_t v[15] = {count(m.coefficients.size()), count(m.variables.size()), count(m.equations.size()),
                                count(m.files.size()),        count(m.sets.size()),      count(m.subsets.size()),
                                count(m.reads.size()),        count(m.writes.size()),    count(m.displays.size()),
                                nvcstn,                       neqstn,                    ncsstn,
                                h.numas,                      count(m.transfers.size()), count(m.complementarities.size())};
    std::string p = lead;
    for (std::int32_t x : v) p += i4(x);
    r.push_back(p);
  }
  r.push_back(lead + i4(h.neqpg) + i4(h.ndspg) + i4(h.nwrpg) + i4(h.tnumce) + i4(h.neqstp));
  r.push_back(lead + fit(h.inffil, 512));
  r.push_back(lead + fit(h.datexs, 40));
  r.push_back("BCBC");
  // One record per statement group; loop marks in the 11-byte form.
  std::vector<LoopMark> marks = loop_marks(m);
  // Group numbers start at 1, as in the loop marks, while m.groups is indexed from 0.
  for (std::size_t g = 1; g <= m.groups.size(); ++g) {
    const Group& grp = m.groups[g - 1];
    const auto mk = std::find_if(marks.begin(), marks.end(),
                                 [&](const LoopMark& x) { return x.group == static_cast<std::int32_t>(g); });
    // The extra byte tells a loop's begin from its end. An "lp" group that no loop refers to takes
    // the ordinary form of 4 + 2 + 4 = 10 bytes.
    if (grp.kind == "lp" && mk != marks.end()) {
      r.push_back(lead + "lp" + i4(count(g)) + std::string(1, mk->be));
    } else {
      r.push_back(lead + fit(grp.kind, 2) + i4(count(g)));
    }
  }
  return r;
}

// The length stands before and after each payload, so "BENF" takes 12 bytes: 4 0 0 0, the four
// letters, 4 0 0 0. An empty payload still gives its two zero lengths.
std::string frame_records(const std::vector<std::string>& payloads) {
  std::string out;
  for (const std::string& p : payloads) out += i4(count(p.size())) + p + i4(count(p.size()));
  return out;
}

// Headers made from one list are parallel tables, matched by position, so a new one must run over
// the same list in the same order. Lists of varying length are joined into one header, and a
// companion header of counts tells where to cut it.
std::vector<Header> axt_headers(const Model& m) {
  const TableFacts& f = m.facts;
  std::vector<Header> hs;
  auto add = [&](Header h) { hs.push_back(std::move(h)); };

  add(chars("DTXT", 40, {f.dtxt}));
  add(chars("90CD", 1, {std::string(1, f.gen90)}));
  add(ints("XXPR", {0, f.release}));
  {
    std::string comp = f.compiler;
    // A compiler text given by the model is used as it stands; only an empty one is replaced, by
    // what hvccmp leaves in the six-character field.
    if (comp.empty()) {
      comp.assign(6, ' ');
      std::string e(70, ' ');
      hvccmp(comp, e);
    }
    add(chars("XXCP", 6, {comp}));
  }
  add(chars("TSFN", 256, {f.model_file, f.sti_file}));
  add(ints("COPR", {f.copr}));
  add(ints("TPCR", {f.tpcsvr}));
  {
    std::array<std::int32_t, 13> pgcn = f.pgcn;
    // Written into a copy of the model's table, so that this count follows the update list below
    // whatever the model holds in the entry.
    pgcn[10] = count(m.updates.size());
    add(ints("PGCN", std::vector<std::int32_t>(pgcn.begin(), pgcn.end())));
  }
  add(letters("UDTP", m.updates, [](const Update& u) { return u.tp; }));
  add(column("UDLC", m.updates, [](const Update& u) { return u.lscn; }));
  add(column("UDNC", m.updates, [](const Update& u) { return count(u.cvi.size()); }));
  {
    std::vector<std::int32_t> cp, cv;
    std::int32_t at = 1;
    for (const Update& u : m.updates) {
      // The place of the update's first entry in "UDCV", counted from 1. Lists of 2, 0 and 3
      // entries give 1, 3, 3; an empty update shares the place of the next one, and only its count
      // of 0 in "UDNC" tells them apart.
      cp.push_back(at);
      at += count(u.cvi.size());
      cv.insert(cv.end(), u.cvi.begin(), u.cvi.end());
    }
    add(ints("UDCP", cp));
    add(ints("UDCV", cv));
  }

  // Statement groups, formulas, loops and index names.
  const std::vector<LoopMark> marks = loop_marks(m);
  // A copy, because the loop groups get their numbers here and the model itself stays unchanged.
  std::vector<Group> groups = m.groups;
  for (std::size_t k = 0; k < marks.size(); ++k) {
    const auto g = static_cast<std::size_t>(marks[k].group);
    // The number of a loop group is the position of its mark, counted from 1: marks at groups 2,
    // 4, 7 and 9 get 1 to 4. A mark whose group lies outside the list is passed over, which also
    // keeps the index from running below 0.
    if (g >= 1 && g <= groups.size()) groups[g - 1].number = count(k + 1);
  }
  add(texts("IGTP", 2, groups, [](const Group& g) { return g.kind; }));
  add(column("IGLN", groups, [](const Group& g) { return g.line; }));
  add(column("IGCN", groups, [](const Group& g) { return g.col; }));
  add(column("NCSR", groups, [](const Group& g) { return count(g.coefs.size()); }));
  {
    // Joined in group order; the counts in "NCSR" cut the list back into groups.
    std::vector<std::int32_t> csri;
    for (const Group& g : groups) csri.insert(csri.end(), g.coefs.begin(), g.coefs.end());
    add(ints("CSRI", csri));
  }
  add(letters("IGPS", groups, [](const Group& g) { return g.vodurar; }));
  add(column("IGTN", groups, [](const Group& g) { return g.number; }));
  add(letters("FMHR", m.formulas, [](const Formula& x) { return x.hasras; }));
  add(column("FSLM", m.formulas, [](const Formula& x) { return count(x.lhsmap.size()); }));
  {
    std::vector<std::int32_t> fmlm;
    for (const Formula& x : m.formulas) fmlm.insert(fmlm.end(), x.lhsmap.begin(), x.lhsmap.end());
    add(ints("FMLM", fmlm));
  }
  add(letters("FMIN", m.formulas, [](const Formula& x) { return x.init; }));
  add(column("FMLC", m.formulas, [](const Formula& x) { return x.lscn; }));
  add(letters("FMTP", m.formulas, [](const Formula& x) { return x.tp; }));
  add(letters("FMRA", m.formulas, [](const Formula& x) { return x.random; }));
  // Counts marks, not loops, so it is twice the number of loops, and the loop tables below have
  // that many rows.
  add(ints("NMLP", {count(marks.size())}));
  const auto& loops = m.loops;
  add(column("LPIG", marks, [](const LoopMark& k) { return k.group; }));
  add(column("LPIN", marks, [&](const LoopMark& k) { return loops[k.loop].index; }));
  add(column("LPSN", marks, [&](const LoopMark& k) { return loops[k.loop].set; }));
  // Each mark points to its partner: for a loop over groups 2 to 9, the begin mark holds 9 and the
  // end mark 2.
  add(column("LPMI", marks, [&](const LoopMark& k) {
    return k.be == 'b' ? loops[k.loop].end_group : loops[k.loop].begin_group;
  }));
  add(letters("LPBE", marks, [](const LoopMark& k) { return k.be; }));
  add(texts("LPNM", 32, marks, [&](const LoopMark& k) { return loops[k.loop].name; }));
  add(column("LPLV", marks, [&](const LoopMark& k) { return loops[k.loop].level; }));
  add(chars("INNM", 12, m.index_names));

  // Coefficients.
  const auto& cs = m.coefficients;
  add(texts("CSNM", 12, cs, [](const Coefficient& c) { return c.name; }));
  add(column("CNIN", cs, [](const Coefficient& c) { return count(c.args.size()); }));
  {
    // Coefficients without arguments add nothing here and show only as 0 in "CNIN".
    std::vector<std::int32_t> cstn;
    for (const Coefficient& c : cs) cstn.insert(cstn.end(), c.args.begin(), c.args.end());
    add(ints("CSTN", cstn));
  }
  add(letters("CSOW", cs, [](const Coefficient& c) { return c.owner; }));
  add(letters("CSSM", cs, [](const Coefficient& c) { return c.smch; }));
  add(letters("CSTP", cs, [](const Coefficient& c) { return c.tp; }));
  add(letters("CSAS", cs, [](const Coefficient& c) { return c.as; }));
  add(letters("CSVT", cs, [](const Coefficient& c) { return c.vtype; }));
  add(column("CSCL", cs, [](const Coefficient& c) { return c.chlen; }));
  add(letters("CSNU", cs, [](const Coefficient& c) { return c.nud; }));
  add(column("CSMD", cs, [](const Coefficient& c) { return c.mpdm; }));
  add(column("CSMC", cs, [](const Coefficient& c) { return c.mpcd; }));
  add(letters("CSIU", cs, [](const Coefficient& c) { return c.iufm; }));
  add(column("CSDI", cs, [](const Coefficient& c) { return c.dif; }));
  add(texts("CSLB", 80, cs, [](const Coefficient& c) { return c.label; }));
  add(column("CSRP", cs, [](const Coefficient& c) { return c.vrp; }));
  // Runs over a table of its own in the facts, so its length does not follow the number of
  // coefficients.
  add(letters("CSRT", f.csvrst, [](char ch) { return ch; }));
  // The coefficients that the range tests of initial values need.
  add(letters("CSRC", cs, [](const Coefficient& c) { return c.vrp != 0 ? 'y' : 'n'; }));
  add(ints("NUCS", {f.nucs}));
  add(letters("CSPI", cs, [](const Coefficient& c) { return c.vodurar; }));
  add(texts("CSMT", 2, cs, [](const Coefficient& c) { return c.mptp; }));

  // Sets, with the element places of the "f" sets.
  const auto& st = m.sets;
  add(texts("STNM", 12, st, [](const Set& s) { return s.name; }));
  add(column("SZUB", st, [](const Set& s) { return s.szub; }));
  {
    std::vector<std::int32_t> elad;
    // Places in the shared element list, counted from 1, or 0 for a set without elements there. An
    // "f" set of 3, another kind of set and an "f" set of 2 give 1, 0, 4. The places hold only
    // while "STEL" below writes exactly szub names for each "f" set.
    std::int32_t next = 1;
    for (const Set& s : st) {
      if (s.elst == 'f') {
        elad.push_back(next);
        next += s.szub;
      } else {
        elad.push_back(0);
      }
    }
    add(ints("ELAD", elad));
  }
  add(texts("STLB", 80, st, [](const Set& s) { return s.label; }));
  add(texts("STEH", 4, st, [](const Set& s) { return s.elhd; }));
  add(column("STEF", st, [](const Set& s) { return s.elfn; }));
  add(letters("ELST", st, [](const Set& s) { return s.elst; }));
  add(letters("STTP", st, [](const Set& s) { return s.tp; }));
  add(column("STIS", st, [](const Set& s) { return s.iscn; }));
  add(column("STIE", st, [](const Set& s) { return s.iecn; }));
  add(column("STSI", st, [](const Set& s) { return s.isin; }));
  add(column("STEI", st, [](const Set& s) { return s.iein; }));
  add(texts("STTM", 6, st, [](const Set& s) { return s.istm; }));
  add(column("STZC", st, [](const Set& s) { return s.szcn; }));
  add(letters("STZS", st, [](const Set& s) { return s.szst; }));
  add(letters("STPS", st, [](const Set& s) { return s.vodurar; }));
  add(column("NTSE", st, [](const Set& s) { return count(s.setexp.size()); }));
  {
    // Both lists are joined over all sets; "NTSE" and "NSSG" hold the length of each set's share.
    std::vector<std::int32_t> sxpa;
    std::vector<std::string> ssga;
    for (const Set& s : st) {
      sxpa.insert(sxpa.end(), s.setexp.begin(), s.setexp.end());
      ssga.insert(ssga.end(), s.singletons.begin(), s.singletons.end());
    }
    add(ints("SXPA", sxpa));
    add(column("NSSG", st, [](const Set& s) { return count(s.singletons.size()); }));
    add(chars("SSGA", 12, ssga));
  }
  {
    std::vector<std::string> stel, lstl;
    for (const Set& s : st) {
      if (s.elst != 'f') continue;
      // Goes by szub, not by the length of the name lists, to stay in step with "ELAD". Missing
      // names are written as blanks and surplus ones are dropped: szub 2 with one name gives that
      // name and a blank.
      for (std::int32_t e = 0; e < s.szub; ++e) {
        const auto k = static_cast<std::size_t>(e);
        stel.push_back(k < s.elements.size() ? s.elements[k] : "");
        lstl.push_back(k < s.long_elements.size() ? s.long_elements[k] : "");
      }
    }
    add(chars("STEL", 12, stel));
    add(chars("LSTL", 40, lstl));
  }

  // Subsets.
  const auto& ss = m.subsets;
  add(column("SSLS", ss, [](const Subset& s) { return s.small; }));
  add(column("SSBS", ss, [](const Subset& s) { return s.big; }));
  add(column("SSEF", ss, [](const Subset& s) { return s.enfn; }));
  add(texts("SSEH", 4, ss, [](const Subset& s) { return s.enhd; }));
  add(letters("SSPS", ss, [](const Subset& s) { return s.vodurar; }));
  add(letters("SSTP", ss, [](const Subset& s) { return s.tp; }));

  // Logical files; "FLUS" has one entry more than there are files.
  const auto& fl = m.files;
  add(letters("FLSM", fl, [](const File& x) { return x.sm; }));
  add(texts("FLTP", 3, fl, [](const File& x) { return x.tp; }));
  add(letters("FLST", fl, [](const File& x) { return x.stat; }));
  add(letters("FLFM", fl, [](const File& x) { return x.fm; }));
  add(texts("FLLN", 20, fl, [](const File& x) { return x.lname; }));
  add(texts("FLAN", 40, fl, [](const File& x) { return x.aname; }));
  add(texts("FLTO", 3, fl, [](const File& x) { return x.too; }));
  add(letters("FLSP", fl, [](const File& x) { return x.spsp; }));
  {
    Header h = letters("FLUS", fl, [](const File& x) { return x.udst; });
    // Added after letters has fitted the others, so this string must itself have the header's
    // width of 1.
    h.strings.emplace_back("n");
    add(h);
  }

  // READ, TRANSFER, WRITE and DISPLAY statements.
  const auto& rd = m.reads;
  add(column("RDFN", rd, [](const Read& x) { return x.file; }));
  add(patterns("RDAG", rd, [](const Read& x) -> const Args& { return x.args; }));
  add(patterns("RDEI", rd, [](const Read& x) -> const Args& { return x.eltisin; }));
  add(letters("RDIN", rd, [](const Read& x) { return x.init; }));
  add(texts("RDHD", 4, rd, [](const Read& x) { return x.header; }));
  add(letters("RDTP", rd, [](const Read& x) { return x.tp; }));
  add(texts("RDLN", 70, rd, [](const Read& x) { return x.lname; }));
  add(letters("RDIH", rd, [](const Read& x) { return x.ifheader; }));
  const auto& tr = m.transfers;
  add(column("TRF1", tr, [](const Transfer& x) { return x.file1; }));
  add(column("TRF2", tr, [](const Transfer& x) { return x.file2; }));
  add(texts("TRHD", 4, tr, [](const Transfer& x) { return x.header; }));
  add(letters("TRIH", tr, [](const Transfer& x) { return x.ifheader; }));
  const auto& wr = m.writes;
  add(column("WRFN", wr, [](const Write& x) { return x.file; }));
  add(texts("WRHD", 4, wr, [](const Write& x) { return x.header; }));
  add(letters("WRVL", wr, [](const Write& x) { return x.vltp; }));
  add(texts("WRLN", 70, wr, [](const Write& x) { return x.lname; }));
  add(texts("WRLB", 80, wr, [](const Write& x) { return x.label; }));
  add(patterns("WRAG", wr, [](const Write& x) -> const Args& { return x.args; }));
  add(patterns("WREI", wr, [](const Write& x) -> const Args& { return x.eltisin; }));
  add(column("WRCN", wr, [](const Write& x) { return x.csn; }));
  add(letters("WRTB", wr, [](const Write& x) { return x.tabletype; }));
  add(column("WRTN", wr, [](const Write& x) { return count(x.cvtable.size()); }));
  {
    std::vector<std::int32_t> cv;
    for (const Write& x : wr) {
      // A write of table type 'n' adds no values, while "WRTN" counts its cvtable regardless. Such
      // a write must have an empty cvtable for the two headers to agree.
      if (x.tabletype != 'n') cv.insert(cv.end(), x.cvtable.begin(), x.cvtable.end());
    }
    add(ints("WRCV", cv));
  }
  add(letters("WRVR", wr, [](const Write& x) { return x.var; }));
  add(letters("WRTP", wr, [](const Write& x) { return x.tp; }));
  add(letters("WRMT", wr, [](const Write& x) { return x.maptp; }));
  const auto& ds = m.displays;
  add(texts("DSLB", 80, ds, [](const Display& x) { return x.label; }));
  add(patterns("DSAG", ds, [](const Display& x) -> const Args& { return x.args; }));
  add(patterns("DSEI", ds, [](const Display& x) -> const Args& { return x.eltisin; }));
  add(column("DSCN", ds, [](const Display& x) { return x.csn; }));

  // Set mappings and the flags read after the tables.
  const auto& mf = m.mappings;
  add(ints("NOMF", {count(mf.size())}));
  add(column("MFDM", mf, [](const Mapping& x) { return x.domain; }));
  add(column("MFCD", mf, [](const Mapping& x) { return x.codomain; }));
  add(letters("MFMD", mf, [](const Mapping& x) { return x.needed; }));
  add(chars("CITS", 1, {std::string(1, f.cits)}));
  add(chars("SVFM", 1, {std::string(1, f.svfm)}));
  add(ints("MXDP", {f.mxdp}));

  // Variables and equations.
  const auto& vc = m.variables;
  add(texts("VCNM", 15, vc, [](const Variable& x) { return x.name; }));
  add(letters("VCST", vc, [](const Variable& x) { return x.stat; }));
  add(column("VNIN", vc, [](const Variable& x) { return count(x.args.size()); }));
  {
    // Arguments and coefficients of the variables, each joined in variable order and cut by "VNIN"
    // and "NCSV".
    std::vector<std::int32_t> vstn, csmv;
    for (const Variable& x : vc) {
      vstn.insert(vstn.end(), x.args.begin(), x.args.end());
      csmv.insert(csmv.end(), x.coefs.begin(), x.coefs.end());
    }
    add(ints("VSTN", vstn));
    add(letters("VCPG", vc, [](const Variable& x) { return x.pg; }));
    add(texts("VCLB", 80, vc, [](const Variable& x) { return x.label; }));
    add(column("NCSV", vc, [](const Variable& x) { return count(x.coefs.size()); }));
    add(ints("CSMV", csmv));
  }
  add(column("VCLV", vc, [](const Variable& x) { return x.lev; }));
  add(texts("VCLC", 16, vc, [](const Variable& x) { return x.levc; }));
  add(letters("VCVT", vc, [](const Variable& x) { return x.vtype; }));
  add(column("VCBE", vc, [](const Variable& x) { return x.bseq; }));
  add(letters("VCTP", vc, [](const Variable& x) { return x.tp; }));
  add(letters("VCHO", vc, [](const Variable& x) { return x.hasios; }));
  {
    std::vector<std::string> cvtp, bvtp;
    // Splits the types by status, keeping the variables' order: statuses c, b, c give two entries
    // in "CVTP" and one in "BVTP". A variable of another status appears in neither.
    for (const Variable& x : vc) {
      if (x.stat == 'c') cvtp.emplace_back(1, x.tp);
      if (x.stat == 'b') bvtp.emplace_back(1, x.tp);
    }
    add(chars("CVTP", 1, cvtp));
    add(chars("BVTP", 1, bvtp));
  }
  const auto& eq = m.equations;
  add(texts("EQNM", 20, eq, [](const Equation& x) { return x.name; }));
  add(texts("EQLB", 80, eq, [](const Equation& x) { return x.label; }));
  add(letters("EQST", eq, [](const Equation& x) { return x.stat; }));
  add(column("ENIN", eq, [](const Equation& x) { return count(x.args.size()); }));
  {
    std::vector<std::int32_t> estn;
    for (const Equation& x : eq) estn.insert(estn.end(), x.args.begin(), x.args.end());
    add(ints("ESTN", estn));
  }
  add(letters("EQPG", eq, [](const Equation& x) { return x.pg; }));
  add(column("ENSB", eq, [](const Equation& x) { return x.nsubmat; }));
  // These three headers are all zeros; their lengths come from the same head counts that
  // axs_records writes, so the two files agree. The counts must not be negative, since the cast
  // would turn them into huge sizes.
  add(ints("EOIN", std::vector<std::int32_t>(static_cast<std::size_t>(m.head.topeqoccinfo), 0)));
  add(ints("VOIN", std::vector<std::int32_t>(static_cast<std::size_t>(m.head.topvcoccinfo), 0)));
  add(ints("VOSI", std::vector<std::int32_t>(static_cast<std::size_t>(m.head.topvcoccinfo), 0)));

  // Complementarities: 11 rows, one column each.
  {
    std::vector<std::int32_t> cpin;
    std::vector<std::string> cpch;
    for (const Complementarity& c : m.complementarities) {
      // Each complementarity has to supply 11 integers, which form one column. As storage is
      // column-major, the columns simply follow one another, and the second begins at index 11.
      cpin.insert(cpin.end(), c.ints.begin(), c.ints.end());
      cpch.push_back(c.text);
    }
    add(ints("CPIN", cpin, 11, count(m.complementarities.size())));
    add(chars("CPCH", 63, cpch));
  }

  // Token streams of the formulas.
  for (std::size_t k = 0; k < m.formulas.size(); ++k) {
    // Named by the formula's number from 1: "FM1", "FM2" and so on. A formula without tokens gets
    // no header, and the numbers of the others do not close up.
    if (!m.formulas[k].tokens.empty()) add(chars("FM" + std::to_string(k + 1), 4, m.formulas[k].tokens));
  }
  return hs;
}

// Gives the first header of that name, or null when there is none. The pointer leads into the
// vector, so a caller can change the header in place, but adding or removing headers may
// invalidate it.
Header* find_header(std::vector<Header>& hs, const std::string& name) {
  for (Header& h : hs) {
    if (h.name == name) return &h;
  }
  return nullptr;
}

// ---- writing ------------------------------------------------------------------

namespace {

// Each unit taken here has to be returned with give_unit once its file is closed.
std::int32_t take_unit() {
  std::int32_t u = 0;
  std::string d = "FIXTUR";
  std::string e(70, ' ');
  hvuni2("new", u, d, e);
  return u;
}

void give_unit(std::int32_t u) {
  std::string e(70, ' ');
  hvunit("end", u, e);
}

std::int32_t open_new_har(const std::string& path) {
  const std::int32_t u = take_unit();
  bool ok = false;
  std::string e(70, ' ');
  std::error_code ec;
  // The file is opened as "new", so one left by an earlier run is removed first. The error code
  // keeps a failed removal from throwing; the test of `ok` after the open decides.
  std::filesystem::remove(path, ec);
  opflpn(u, path, "new", "header", ok, e);
  if (!ok) throw std::runtime_error("fixture: cannot create " + path);
  return u;
}

// The file is closed before its unit is given back, so that the number is not free for others
// while still connected.
void close_har(std::int32_t u) {
  std::string e(70, ' ');
  clseq(u, "keep", e);
  give_unit(u);
}

// A real array with its coefficient, set and element information.
void put_with_sets(std::int32_t u, const DataArray& a, std::string& e) {
  // nd must not exceed kMaxCoeffArgs, the length of dims.
  const std::size_t nd = a.sets.size();
  tphasetandeltinfo info;
  info.coeffdimknown = info.setinfoknown = true;
  info.coeffdim = count(nd);
  info.csname = fit(a.coefficient, 40);
  std::string pool;
  // Dimensions beyond those of the array stay 1, which leaves the number of values unchanged.
  std::vector<std::int64_t> dims(kMaxCoeffArgs, 1);
  for (std::size_t k = 0; k < nd; ++k) {
    info.setnames[k] = fit(a.sets[k], 40);
    info.argstatus[k] = 'k';
    // The place of this set's first element in the pool, counted from 1, so it must be taken
    // before the elements are added. After a first set of 3 elements the pool holds 36 characters,
    // and the second set starts at 36 / 12 + 1 = 4.
    info.argelad[k] = static_cast<std::int64_t>(pool.size() / 12) + 1;
    info.argelno[k] = 0;
    // at() throws when there are fewer element lists than sets, which also covers the plain index
    // on the next line. Fitting to 12 keeps the pool's places a plain division.
    for (const std::string& el : a.elements.at(k)) pool += fit(el, 12);
    dims[k] = static_cast<std::int64_t>(a.elements[k].size());
  }
  info.stel = pool;
  info.lenstringsinstel = 12;
  info.numstringsinstel = static_cast<std::int64_t>(pool.size() / 12);
  info.totalsizestel = static_cast<std::int64_t>(pool.size());
  // Start positions of 1 together with lengths equal to the full dimensions describe the whole
  // array as one piece.
  const std::vector<std::int64_t> ones(kMaxCoeffArgs, 1);
  const std::vector<std::int32_t> ione(1, 1);
  const std::vector<std::int64_t> one(1, 1);
  putv3_args p;
  p.outunit = u;
  p.header = a.header;
  p.numdims = count(nd);
  p.dimarray = dims;
  p.writefromsingle = true;
  p.sizesinglearray = static_cast<std::int64_t>(a.values.size());
  // A view of the values of `a`, whose number should equal the product of the dimensions set
  // above.
  p.singlearr = array_view<const float>(a.values.data(), p.sizesinglearray);
  p.stposarray = ones;
  p.hmtowritearray = dims;
  p.ssdecn = ione;
  p.ssmp = one;
  p.ssmpst = one;
  p.ssios = one;
  p.writse = true;
  p.thishasetandeltinfo = &info;
  p.lname = a.lname;
  putv3haenossnc(p, e);
}

}  // namespace

void write_axs(const std::string& path, const std::vector<std::string>& payloads) {
  const std::int32_t u = take_unit();
  fio::OpenSpec spec;
  spec.unit = u;
  spec.name = path;
  spec.status = fio::Status::replace;
  // Stream access adds no record lengths of its own; the ones in the file are those that
  // frame_records makes.
  spec.access = fio::Access::stream;
  spec.form = fio::Form::unformatted;
  if (fio::open(spec) != 0) throw std::runtime_error("fixture: cannot create " + path);
  fio::write_bytes(u, frame_records(payloads));
  fio::close(u, fio::Disposal::keep);
  give_unit(u);
}

void write_axt(const std::string& path, const std::vector<Header>& headers) {
  const std::int32_t u = open_new_har(path);
  for (const Header& h : headers) {
    std::string e(70, ' ');
    if (h.chars) {
      std::vector<std::string> s = h.strings;
      // Fitted again, because a header changed after it was built, for instance through
      // find_header, may hold strings of another length.
      for (std::string& x : s) x = fit(x, static_cast<std::size_t>(h.width));
      putcv(u, h.name, std::span<const std::string>(s), count(s.size()), 1, count(s.size()), h.width, h.lname, e);
    } else if (h.real) {
      const std::int32_t n = count(h.reals.size());
      std::vector<float> a = h.reals;
      // An empty list still gets one element of storage and a row dimension of 1, while the count
      // n passed with it stays 0.
      if (a.empty()) a.push_back(0.0f);
      putrm(u, h.name, std::span<const float>(a), std::max(n, 1), 1, n, 1, h.lname, e);
    } else {
      // The storage is at least 1 by 1 even for an empty header; h.rows and h.cols, passed beside
      // these dimensions, keep the true size.
      const std::int32_t rdim = std::max(h.rows, 1);
      const std::int32_t cdim = std::max(h.cols, 1);
      std::vector<std::int32_t> a(static_cast<std::size_t>(rdim) * static_cast<std::size_t>(cdim), 0);
      for (std::int32_t c = 0; c < h.cols; ++c) {
        for (std::int32_t r = 0; r < h.rows; ++r) {
          // The source is column-major with h.rows per column: with 3 rows, row 1 of column 1 is
          // at 3 + 1 = 4. Where the list is shorter than rows times columns, the rest is written
          // as zeros.
          const auto src = static_cast<std::size_t>(c) * static_cast<std::size_t>(h.rows) + static_cast<std::size_t>(r);
          a[static_cast<std::size_t>(c) * static_cast<std::size_t>(rdim) + static_cast<std::size_t>(r)] =
              src < h.ints.size() ? h.ints[src] : 0;
        }
      }
      putim(u, h.name, std::span<const std::int32_t>(a), rdim, cdim, h.rows, h.cols, h.lname, e);
    }
  }
  close_har(u);
}

void write_data_files(const std::string& folder, const Model& m) {
  for (const DataFile& df : m.data_files) {
    const std::int32_t u = open_new_har(folder + "/" + df.name);
    for (const DataArray& a : df.arrays) {
      std::string e(70, ' ');
      // An array that names no sets goes out as a plain matrix, so its values must number rows
      // times cols. One with sets takes its shape from the element lists instead, and its rows and
      // cols are not used.
      if (a.sets.empty()) {
        putrm(u, a.header, std::span<const float>(a.values), a.rows, a.cols, a.rows, a.cols, a.lname, e);
      } else {
        put_with_sets(u, a, e);
      }
    }
    for (const DataStrings& d : df.strings) {
      std::string e(70, ' ');
      std::vector<std::string> v = d.values;
      for (std::string& x : v) x = fit(x, static_cast<std::size_t>(d.width));
      putcv(u, d.header, std::span<const std::string>(v), count(v.size()), 1, count(v.size()), d.width, d.lname, e);
    }
    for (const DataInts& d : df.ints) {
      std::string e(70, ' ');
      const std::int32_t n = count(d.values.size());
      std::vector<std::int32_t> v = d.values;
      // As with empty headers, one stored element stands behind a count of 0.
      if (v.empty()) v.push_back(0);
      putim(u, d.header, std::span<const std::int32_t>(v), std::max(n, 1), 1, n, 1, d.lname, e);
    }
    close_har(u);
  }
}

void write_model(const std::string& folder, const Model& m) {
  // Must come first, as the writers only create files. A folder that already exists is kept, and
  // files of other names in it stay.
  std::filesystem::create_directories(folder);
  write_axs(folder + "/" + m.name + ".axs", axs_records(m));
  write_axt(folder + "/" + m.name + ".axt", axt_headers(m));
  write_data_files(folder, m);
}

std::vector<std::string> trevo12_formula_cells(int formula) {
  // Begin and end of the formula, qualifiers over index and set, the
  // coefficient reference with its set mappings, ":=", a real constant.
  const std::string nul(1, '\0');
  // Every cell has four characters, the width under which axt_headers writes tokens. The two zero
  // characters are joined on as a string, because a zero inside a literal would end it early. Any
  // number other than 1 gets the second formula's cells.
  if (formula == 1) {
    return {"OBFM", "OALL", "I1  ", "S3  ", "OALL", "I2  ", "S2  ", "OALL", "I3  ", "S5  ", "OALL", "I4  ",
            "S1  ", "C6  ", "I1  ", "I2  ", "I3  ", "I4  ", "O:= ", "R0" + nul + nul, "XEAL", "XEAL", "XEAL",
            "XEAL", "OEFM"};
  }
  return {"OBFM", "OALL", "I5  ", "S6  ", "OALL", "I6  ", "S7  ", "C6  ", "m2  ", "I5  ", "m1  ", "I5  ",
          "m4  ", "I6  ", "m3  ", "I6  ", "O:= ", "C5  ", "I5  ", "I6  ", "XEAL", "XEAL", "OEFM"};
}

Model trevo12_with_formula_streams() {
  Model m = trevo12();
  // The model must have at least two formulas. With tokens in place, axt_headers writes "FM1" and
  // "FM2" for them.
  m.formulas[0].tokens = trevo12_formula_cells(1);
  m.formulas[1].tokens = trevo12_formula_cells(2);
  return m;
}

}  // namespace hv::fixture
