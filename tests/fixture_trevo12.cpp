// Test support: the description of the model `trevo12`.
//
// The numbers are the program's own: seven sets (1 COM, 2 SRC, 3 IND, 4 ALL,
// 5 DST with names carried on the Table file; 6 SRCIND = SRC x IND and
// 7 COMDST = COM x DST, products made by the program), two subsets (COM and
// IND in ALL), six coefficients (1-4 the projection mappings 6 -> 2, 6 -> 3,
// 7 -> 1, 7 -> 5, also set mappings 1-4; 5 FLOW on (6, 7), read from the
// input file; 6 IRIO4D on (3, 2, 5, 1), computed by two formulas and
// written), two logical files (INFILE old, OUTFILE new, both named by the
// Command file), and 21 statement groups:
//    1, 2  file statements ("zd", no coefficient)
//    3-7   SET statements of sets 1-5       8, 9  SUBSET statements 1, 2
//   10, 11 SET statements of sets 6, 7     12-15 set mappings 1-4
//   16     coefficient statement of FLOW ("zd")
//   17     READ of FLOW (line 18)
//   18     coefficient statement of IRIO4D ("zd")
//   19, 20 FORMULAs 1, 2 for IRIO4D (model-file lines 20 and 22)
//   21     WRITE of IRIO4D.
// Choices the numbers leave open: the coefficient statements 16 and 18 list
// no coefficient, so a pass needs FLOW and IRIO4D only for the statements
// that use them (the preliminary pass reads and computes nothing); the
// mappings are onto; group 19 lists IRIO4D, group 20 lists
// IRIO4D and then the coefficients it reads (FLOW, then the mappings in
// the order they index its left-hand side: 2, 1, 4, 3, also its left-hand
// mapping list); the WRITE lists IRIO4D, so a pass that writes needs
// formula 20. The head says the program writes (PGDOWR, one page), allows
// extra statements (ALLEXS) and has no equations, displays or assertions; the READ reads initial data
// (RDIN "y") over FLOW's own sets, the WRITE writes IRIO4D over its own
// sets; stored values are single precision (COPR 4); the Statement
// and Table files and the program carry one creation text. The input file
// holds FLOW (1 to 16, first index fastest) with its set and element
// information.
#include <stdexcept>
#include <utility>

#include "fixture_model.h"
#include "run/trevo12_numbers.h"

namespace hv::fixture {

using namespace ::hv::trevo12;

namespace {
constexpr char kCreated[] = "at 12:13:51 on 28-SEP-2018";

Set fixed(const std::string& name, const std::string& label, std::vector<std::string> elements) {
  Set s;
  s.name = name;
  s.label = label;
  s.szst = 'f';
  s.elst = 'f';
  s.szub = static_cast<std::int32_t>(elements.size());
  s.elements = std::move(elements);
  return s;
}

Set product(const std::string& name, const std::string& label, std::int32_t first, std::int32_t second,
            std::int32_t size) {
  Set s;
  s.name = name;
  s.label = label;
  s.szst = 'e';
  s.elst = 'p';
  s.szub = size;
  s.iscn = s.iecn = -140;
  s.isin = first;
  s.iein = second;
  return s;
}

Coefficient mapping_coef(const std::string& name, std::int32_t from, std::int32_t to) {
  Coefficient c;
  c.name = name;
  c.label = "Projection of set " + std::to_string(from) + " onto set " + std::to_string(to);
  c.args = {from};
  c.tp = 'i';
  c.mpdm = from;
  c.mpcd = to;
  c.mptp = "op";  // onto, a projection
  return c;
}

Group group(const std::string& kind, std::int32_t number, std::int32_t line, std::vector<std::int32_t> coefs = {}) {
  Group g;
  g.kind = kind;
  g.number = number;
  g.line = line;
  g.coefs = std::move(coefs);
  return g;
}
}  // namespace

Model trevo12() {
  Model m;
  m.name = "trevo12";
  m.head.flags[PGDOWR] = true;
  // Extra statements of a Command file are allowed, as for a model
  // compiled without the option that forbids them.
  m.head.flags[ALLEXS] = true;
  m.head.nwrpg = 1;
  m.head.inffil = "trevo12.inf";
  m.head.datexs = kCreated;
  m.facts.dtxt = kCreated;
  m.facts.copr = 4;
  m.facts.model_file = "trevo12.kdl";

  m.sets = {fixed("COM", "Commodities", {"c1", "c2"}),
            fixed("SRC", "Sources", {"dom", "imp"}),
            fixed("IND", "Industries", {"i1", "i2"}),
            fixed("ALL", "Commodities and industries", {"c1", "c2", "i1", "i2"}),
            fixed("DST", "Destinations", {"hou", "exp"}),
            product("SRCIND", "Sources by industries", kSrc, kInd, 4),
            product("COMDST", "Commodities by destinations", kCom, kDst, 4)};
  for (const auto& [small, big] : kSubsets) m.subsets.push_back(Subset{small, big});

  Coefficient flow;
  flow.name = "FLOW";
  flow.label = "Flows by source-industry and commodity-destination";
  flow.args = {kFlowSets.begin(), kFlowSets.end()};
  Coefficient irio;
  irio.name = "IRIO4D";
  irio.label = "Four-dimensional input-output table";
  irio.args = {kIrio4dSets.begin(), kIrio4dSets.end()};
  const char* const mapping_names[] = {"SI2SRC", "SI2IND", "CD2COM", "CD2DST"};
  for (std::size_t k = 0; k < kMappings.size(); ++k) {
    m.coefficients.push_back(mapping_coef(mapping_names[k], kMappings[k][0], kMappings[k][1]));
    m.mappings.push_back(Mapping{kMappings[k][0], kMappings[k][1]});
  }
  m.coefficients.push_back(flow);
  m.coefficients.push_back(irio);
  // The program allocates every coefficient it holds: none is kept out of
  // memory. Each gets all its values (the mappings and FLOW are read,
  // formula 19 gives IRIO4D every value), so extra statements may write
  // or display any of them.
  for (Coefficient& c : m.coefficients) {
    c.owner = 'n';
    c.as = 'a';
  }

  // Both actual names are left to the Command file.
  File in;
  in.lname = "INFILE";
  in.tp = "old";
  in.stat = 'u';
  File out;
  out.lname = "OUTFILE";
  out.tp = "new";
  out.stat = 'u';
  m.files = {in, out};

  Read rd;
  rd.file = 1;
  rd.header = "FLOW";
  rd.init = 'y';
  rd.lname = "Flows";
  rd.args = {kFlowSets[0], kFlowSets[1], 0, 0, 0, 0, 0};
  m.reads = {rd};
  Write wr;
  wr.file = 2;
  wr.header = "IR4D";
  wr.lname = "Four-dimensional input-output table";
  wr.csn = kIrio4d;
  wr.vltp = 'c';  // the values of a coefficient
  wr.args = {kIrio4dSets[0], kIrio4dSets[1], kIrio4dSets[2], kIrio4dSets[3], 0, 0, 0};
  wr.maptp = ' ';  // not a set mapping
  m.writes = {wr};

  // Both formulas are the modeller's own ("u").
  Formula f1;
  f1.lscn = kIrio4d;
  f1.tp = 'u';
  Formula f2;
  f2.lscn = kIrio4d;
  f2.tp = 'u';
  // Its left-hand-side record: the ALL indices i (5) over SRCIND and j (6)
  // over COMDST, IRIO4D, then per argument one mapping (offset 0) of the
  // index i or j, start offset 0 and the argument's own set.
  f2.lhsmap = {2, 5, kSrcInd, 6, kComDst, kIrio4d};
  for (std::size_t a = 0; a < kIrio4dSets.size(); ++a) {
    const std::int32_t index = a < 2 ? 5 : 6;
    const std::vector<std::int32_t> arg = {1, kIrio4dLhsMaps[a], 0, index, 0, kIrio4dSets[a]};
    f2.lhsmap.insert(f2.lhsmap.end(), arg.begin(), arg.end());
  }
  m.formulas = {f1, f2};

  m.groups = {group("zd", 0, 3),  group("zd", 0, 4),  group("st", kCom, 6),  group("st", kSrc, 7),
              group("st", kInd, 8),  group("st", kAll, 9),  group("st", kDst, 10), group("ss", 1, 11),
              group("ss", 2, 12), group("st", kSrcInd, 13), group("st", kComDst, 14),
              group("mf", 1, 15, {kSi2Src}), group("mf", 2, 15, {kSi2Ind}), group("mf", 3, 16, {kCd2Com}),
              group("mf", 4, 16, {kCd2Dst}), group("zd", 0, 17), group("rd", 1, 18, {kFlow}),
              group("zd", 0, 19), group("fm", 1, kFormula1Line, {kIrio4d}),
              group("fm", 2, kFormula2Line, {kIrio4d, kFlow, kSi2Ind, kSi2Src, kCd2Dst, kCd2Com}),
              group("wr", 1, 24, {kIrio4d})};
  // The statement numbers the generated code is built on.
  const auto kind_at = [&m](std::int32_t g) { return m.groups[static_cast<std::size_t>(g - 1)].kind; };
  if (m.groups.size() != static_cast<std::size_t>(kNumGroups) || kind_at(kReadGroup) != "rd" ||
      kind_at(kFormula1Group) != "fm" || kind_at(kFormula2Group) != "fm" || kind_at(kWriteGroup) != "wr")
    throw std::logic_error("trevo12: statement numbers out of step");
  m.index_names = {"d1", "d2", "d3", "d4", "i", "j"};

  DataFile df;
  df.name = "trevo12in.har";
  DataArray x;
  x.header = "FLOW";
  x.lname = "Flows";
  x.rows = 4;
  x.cols = 4;
  for (int k = 1; k <= 16; ++k) x.values.push_back(static_cast<float>(k));
  // With the coefficient's sets and the product sets' element names (the
  // first set running fastest).
  x.coefficient = "FLOW";
  x.sets = {"SRCIND", "COMDST"};
  x.elements = {{"dom_i1", "imp_i1", "dom_i2", "imp_i2"}, {"c1_hou", "c2_hou", "c1_exp", "c2_exp"}};
  df.arrays = {x};
  m.data_files = {df};
  return m;
}

Model trevo12_scaled(std::int32_t n) {
  if (n < 1) throw std::invalid_argument("trevo12_scaled: size below 1");
  Model m = trevo12();
  const auto names = [n](const char* stem) {
    std::vector<std::string> v;
    for (std::int32_t k = 1; k <= n; ++k) v.push_back(stem + std::to_string(k));
    return v;
  };
  const std::vector<std::string> com = names("c"), src = names("s"), ind = names("i"), dst = names("d");
  std::vector<std::string> all = com;
  all.insert(all.end(), ind.begin(), ind.end());
  m.sets[kCom - 1] = fixed("COM", "Commodities", com);
  m.sets[kSrc - 1] = fixed("SRC", "Sources", src);
  m.sets[kInd - 1] = fixed("IND", "Industries", ind);
  m.sets[kAll - 1] = fixed("ALL", "Commodities and industries", all);
  m.sets[kDst - 1] = fixed("DST", "Destinations", dst);
  m.sets[kSrcInd - 1].szub = n * n;
  m.sets[kComDst - 1].szub = n * n;

  // The product sets' element names, the first set running fastest.
  const auto pairs = [](const std::vector<std::string>& fast, const std::vector<std::string>& slow) {
    std::vector<std::string> v;
    for (const std::string& b : slow) {
      for (const std::string& a : fast) v.push_back(a + "_" + b);
    }
    return v;
  };
  DataArray& x = m.data_files[0].arrays[0];
  x.rows = n * n;
  x.cols = n * n;
  x.elements = {pairs(src, ind), pairs(com, dst)};
  const std::size_t values = static_cast<std::size_t>(x.rows) * static_cast<std::size_t>(x.cols);
  x.values.resize(values);
  for (std::size_t k = 0; k < values; ++k) x.values[k] = static_cast<float>(k + 1);
  return m;
}

const std::vector<std::pair<std::string, std::string>>& trevo12_file_names() {
  static const std::vector<std::pair<std::string, std::string>> names = {{"INFILE", "trevo12in.har"},
                                                                         {"OUTFILE", "trevo12out.har"}};
  return names;
}

Model trevo12_fixed_names() {
  Model m = trevo12();
  for (std::size_t k = 0; k < m.files.size(); ++k) {
    m.files[k].stat = 'a';
    m.files[k].aname = trevo12_file_names()[k].second;
  }
  return m;
}

std::string trevo12_file_statements() {
  std::string s;
  for (const auto& [logical, actual] : trevo12_file_names()) s += "file " + logical + " = " + actual + " ;\n";
  return s;
}

std::string trevo12_command_file() {
  return "! trevo12: reads the flows FLOW from the input file, forms the\n"
         "! four-dimensional table IRIO4D from them and writes it.\n"
         "auxiliary files = trevo12 ;\n" +
         trevo12_file_statements() + "log file = trevo12.log ;\n";
}

Model trevo12_with_displays() {
  Model m = trevo12();
  // The READ's and WRITE's own argument sets, as the statement pass reads
  // them.
  m.reads[0].args = {kSrcInd, kComDst, 0, 0, 0, 0, 0};
  m.writes[0].args = {kInd, kSrc, kDst, kCom, 0, 0, 0};
  m.writes[0].vltp = 'c';
  m.head.flags[PGDODS] = true;
  m.head.ndspg = 1;
  Set none = fixed("NONE", "No elements", {});
  m.sets.push_back(none);
  const auto real_coef = [](const std::string& name, const std::string& label, std::vector<std::int32_t> args) {
    Coefficient c;
    c.name = name;
    c.label = label;
    c.args = std::move(args);
    c.owner = 'n';
    return c;
  };
  m.coefficients.push_back(real_coef("X", "Position codes", {kAll, kSrc, kDst}));
  m.coefficients.push_back(real_coef("SHARE", "Rows of equal values", {kAll, kDst}));
  m.coefficients.push_back(real_coef("NODATA", "Over an empty set", {kDisplayNone, kSrc}));
  m.groups.push_back(group("st", kDisplayNone, 25));
  const auto display = [&m](std::int32_t csn, Args args, Args eltisin = {}) {
    Display d;
    d.label = "";
    d.args = args;
    d.eltisin = eltisin;
    d.csn = csn;
    m.displays.push_back(d);
    const auto number = static_cast<std::int32_t>(m.displays.size());
    m.groups.push_back(group("ds", number, 25 + number, {csn}));
  };
  display(kDisplayX, {kAll, kSrc, kDst});
  display(kIrio4d, {kInd, kSrc, kDst, kCom});
  display(kDisplayX, {kCom, kSrc, kDst});
  display(kIrio4d, {kInd, kSrc, kDst, -2}, {0, 0, 0, kCom});
  display(kSi2Src, {kSrcInd});
  display(kDisplayShare, {kAll, kDst});
  display(kDisplayNodata, {kDisplayNone, kSrc});
  return m;
}

}  // namespace hv::fixture
