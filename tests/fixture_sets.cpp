// Test support: the description of the sets-only model (see
// fixture_model.h). Set numbers:
//    1 BIG    a, b, c, d on the Table file
//    2 NAMES  read from header "NAMS" of the data file names.har
//    3 TIME   intertemporal, stem t, indices -2 .. 0
//    4 TFLAT  ordinary, equal to TIME
//    5 BIGI   intertemporal, equal to BIG
//    6 CND    the elements of BIG where the condition of subset 1 holds
//    7 RUP    BIG ranked up by coefficient 2; 8 RDN ranked down
//    9 EXPR   BIG \ CND
//   10 CSZ    size the value of coefficient 1, elements unknown
//   11 EMPTY  intertemporal, indices 5 .. 3 (no elements)
//   12 PRD0   BIG x EMPTY;  13 PRD  BIG x TFLAT
// Coefficient 1 is an integer scalar, coefficient 2 a real over BIG. One
// SET statement group per set, in set order.
#include <algorithm>

#include "fixture_model.h"

namespace hv::fixture {

namespace {

Set made(const std::string& name, char tp, char elst, std::int32_t szub) {
  Set s;
  s.name = name;
  s.label = "Set " + name;
  s.tp = tp;
  s.szst = 'e';
  s.elst = elst;
  s.szub = szub;
  return s;
}

Set built(const std::string& name, char elst, std::int32_t code, std::int32_t in1, std::int32_t in2,
          std::int32_t szub) {
  Set s = made(name, 'n', elst, szub);
  s.iscn = s.iecn = code;
  s.isin = in1;
  s.iein = in2;
  return s;
}

Set stem(const std::string& name, const std::string& st, std::int32_t first, std::int32_t last) {
  Set s = made(name, 'i', 'i', std::max(last - first + 1, 0));
  s.istm = st;
  s.isin = first;
  s.iein = last;
  return s;
}

}  // namespace

Model sets_model() {
  Model m;
  m.name = "setsrc";
  m.head.inffil = "setsrc.inf";
  m.head.datexs = "at 09:00:00 on 01-JAN-2020";
  m.facts.dtxt = m.head.datexs;
  m.facts.model_file = "setsrc.kdl";

  Set big = made("BIG", 'n', 'f', 4);
  big.szst = 'f';
  big.elements = {"a", "b", "c", "d"};
  big.long_elements = {"The first", "", "", ""};
  Set names = made("NAMES", 'n', 'r', 4);
  names.elfn = 1;
  names.elhd = "NAMS";
  Set tflat = built("TFLAT", '=', -130, 3, 0, 3);
  Set bigi = built("BIGI", '=', -130, 1, 0, 4);
  bigi.tp = 'i';
  Set rup = built("RUP", 'R', -210, 1, 2, 4);
  rup.istm = "u";
  Set rdn = built("RDN", 'R', -210, 1, 2, 4);
  rdn.istm = "d";
  Set expr = built("EXPR", 'E', -150, 0, 0, 4);
  expr.setexp = {1, -7, 6};
  Set csz = made("CSZ", 'n', 'u', 5);
  csz.szst = 'c';
  csz.szcn = 1;
  m.sets = {big,  names, stem("TIME", "t", -2, 0), tflat, bigi, built("CND", 'F', -200, 1, 1, 4), rup, rdn, expr,
            csz,  stem("EMPTY", "y", 5, 3), built("PRD0", 'p', -140, 1, 11, 0), built("PRD", 'p', -140, 1, 4, 12)};
  m.subsets = {Subset{6, 1}};

  Coefficient nsz;
  nsz.name = "NSZ";
  nsz.label = "A size";
  nsz.tp = 'i';
  Coefficient rank;
  rank.name = "RANKV";
  rank.label = "Ranking values";
  rank.args = {1};
  m.coefficients = {nsz, rank};

  File f;
  f.lname = "NAMEFILE";
  f.aname = "names.har";
  m.files = {f};

  for (std::int32_t s = 1; s <= static_cast<std::int32_t>(m.sets.size()); ++s) {
    Group g;
    g.kind = "st";
    g.number = s;
    g.line = s + 2;
    // The SET statement of CSZ lists the coefficient that gives its size.
    if (s == 10) g.coefs = {1};
    m.groups.push_back(g);
  }

  DataFile df;
  df.name = "names.har";
  // The fourth name's long part begins after character 260.
  std::string far = "n4";
  far.resize(270, ' ');
  far += ":::Far name";
  df.strings = {DataStrings{"NAMS", 300, {"n1", "n2:::Second name", "N3", far}, "Element names"}};
  m.data_files = {df};
  return m;
}

}  // namespace hv::fixture
