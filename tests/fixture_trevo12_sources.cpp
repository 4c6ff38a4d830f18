// Test support: trevo12 with its sets' names from every other source and
// its subsets by element numbers (see fixture_model.h).
#include "fixture_model.h"
#include "run/trevo12_numbers.h"

namespace hv::fixture {

using namespace ::hv::trevo12;

Model trevo12_with_set_sources() {
  Model m = trevo12();
  // COM: intertemporal, the stem "c" with indices 1 and 2: c[1], c[2].
  Set& com = m.sets[kCom - 1];
  com.tp = 'i';
  com.elst = 'i';
  com.elements.clear();
  com.long_elements.clear();
  com.istm = "c";
  com.isin = 1;
  com.iein = 2;
  // ALL: no element names (its subsets are by element numbers).
  Set& all = m.sets[kAll - 1];
  all.elst = 'u';
  all.elements.clear();
  all.long_elements.clear();
  // DST: hou, exp read from the sets file.
  Set& dst = m.sets[kDst - 1];
  dst.elst = 'r';
  dst.szst = 'e';
  dst.elements.clear();
  dst.long_elements.clear();
  dst.elfn = kSourceSetFile;
  dst.elhd = "DSTN";

  File sets;
  sets.lname = "SETFILE";
  sets.aname = "trevo12sets.har";
  sets.stat = 'a';
  m.files.push_back(sets);

  // DST and IND in ALL by the numbers of their elements there (the two
  // sets of a subset relation are of one type: COM, intertemporal, is in
  // none).
  for (Subset& s : m.subsets) {
    if (s.small == kCom) s.small = kDst;
    s.tp = 'n';
    s.enfn = kSourceSetFile;
    s.enhd = s.small == kDst ? "DSTI" : "INDN";
  }

  // FLOW's element information names COM's elements as the program does.
  m.data_files[0].arrays[0].elements[1] = {"c[1]_hou", "c[2]_hou", "c[1]_exp", "c[2]_exp"};

  DataFile df;
  df.name = "trevo12sets.har";
  df.strings = {DataStrings{"DSTN", 12, {"hou", "exp"}, "Destinations"}};
  df.ints = {DataInts{"DSTI", {1, 2}, "DST in ALL"}, DataInts{"INDN", {3, 4}, "IND in ALL"}};
  m.data_files.push_back(df);
  return m;
}

}  // namespace hv::fixture
