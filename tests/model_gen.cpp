// Test support: the generator of varied trevo12 models and the results
// each must give (see model_gen.h).
#include "model_gen.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <numeric>
#include <random>
#include <set>
#include <stdexcept>

#include "run/trevo12_numbers.h"

namespace hv::modelgen {

namespace {

using namespace ::hv::trevo12;

// Draws of our own from the engine's raw output, so that a seed gives the
// same model with every standard library.
struct Rng {
  std::mt19937_64 g;
  explicit Rng(std::uint64_t seed) : g(seed * 0x9E3779B97F4A7C15ull + 105) {}
  std::uint64_t below(std::uint64_t n) { return n == 0 ? 0 : g() % n; }
  std::int32_t in(std::int32_t lo, std::int32_t hi) {
    return lo + static_cast<std::int32_t>(below(static_cast<std::uint64_t>(hi - lo + 1)));
  }
  bool chance(int percent) { return below(100) < static_cast<std::uint64_t>(percent); }
  template <class T>
  void shuffle(std::vector<T>& v) {
    for (std::size_t k = v.size(); k > 1; --k) std::swap(v[k - 1], v[below(k)]);
  }
};

enum class Source { listed, file, intertemporal, nameless };
const char* source_name(Source s) {
  switch (s) {
    case Source::listed: return "listed";
    case Source::file: return "file";
    case Source::intertemporal: return "intertemporal";
    case Source::nameless: return "nameless";
  }
  return "?";
}

struct SetPlan {
  std::string name;
  std::int32_t size = 0;
  Source source = Source::listed;
  std::vector<std::string> names;  // element names (kept for a nameless set, not written)
  std::vector<std::string> longs;  // long names, blank where none
  std::int32_t first = 1;          // first index of an intertemporal set
  std::string stem;
  std::int32_t budget = 12;        // widest element name allowed
  std::int32_t component = 0;
};

struct Edge {
  std::int32_t small = 0, big = 0;
  bool by_number = false;
};

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

const std::string kLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
const std::string kTail = kLetters + "0123456789_";

// `n` names of 1 to `width` characters, distinct ignoring case and from
// those in `taken` (which they join).
std::vector<std::string> fresh_names(Rng& r, std::size_t n, std::int32_t width, std::set<std::string>& taken) {
  std::vector<std::string> out;
  while (out.size() < n) {
    for (int attempt = 0;; ++attempt) {
      const std::int32_t len = attempt < 40 ? r.in(1, width) : width;
      std::string s(1, kLetters[r.below(kLetters.size())]);
      while (static_cast<std::int32_t>(s.size()) < len) s += kTail[r.below(kTail.size())];
      if (taken.insert(lower(s)).second) {
        out.push_back(s);
        break;
      }
    }
  }
  return out;
}

// `n` of `from`, in a random order.
std::vector<std::string> pick_names(Rng& r, std::vector<std::string> from, std::size_t n) {
  r.shuffle(from);
  from.resize(n);
  return from;
}

std::string digits(std::int32_t v) { return std::to_string(v); }

// Width of the widest name of an intertemporal set "stem[first]" ..
// "stem[last]".
std::int32_t stem_width(const std::string& stem, std::int32_t first, std::int32_t last) {
  return static_cast<std::int32_t>(stem.size() + 2 +
                                   std::max(digits(first).size(), digits(last).size()));
}

std::vector<std::string> stem_names(const std::string& stem, std::int32_t first, std::int32_t n) {
  std::vector<std::string> v;
  for (std::int32_t k = 0; k < n; ++k) v.push_back(stem + "[" + digits(first + k) + "]");
  return v;
}

std::string set_name(Rng& r, std::set<std::string>& taken) {
  for (;;) {
    std::string s(1, static_cast<char>('A' + r.below(26)));
    const std::int32_t len = r.in(1, 12);
    while (static_cast<std::int32_t>(s.size()) < len) s += static_cast<char>('A' + r.below(26));
    if (taken.insert(s).second) return s;
  }
}

std::string actual_name(Rng& r, std::set<std::string>& taken) {
  for (;;) {
    std::string s;
    const std::int32_t len = r.in(1, 10);
    while (static_cast<std::int32_t>(s.size()) < len) s += static_cast<char>('a' + r.below(26));
    s += ".har";
    if (s != "run.har" && taken.insert(s).second) return s;
  }
}

std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The generator's record: the draws, the limits, the plan of sets 1-5 and
// the relations, the model and the files as they are made, and the result.
struct Gen {
  Gen(std::uint64_t s, const Limits& l) : r(s), limits(l), seed(s) {
    g.seed = s;
    m = fixture::trevo12();
    flow = m.data_files[0].arrays[0];
  }
  Rng r;
  const Limits& limits;
  std::uint64_t seed;
  Generated g;
  fixture::Model m;
  std::vector<SetPlan> plan = std::vector<SetPlan>(5);  // sets 1-5
  SetPlan& P(std::int32_t s) { return plan[static_cast<std::size_t>(s - 1)]; }

  std::vector<std::int32_t> perm = {1, 2, 3, 4, 5};
  int pattern = 0;
  const char* pattern_name = "";
  std::vector<Edge> edges;
  std::int64_t values = 0;  // of IRIO4D

  bool sets_file = false;
  std::vector<fixture::File> files;
  std::int32_t in_file = 0, out_file = 0, names_file = 0;
  fixture::DataFile input, setdata;
  bool si_swapped = false, cd_swapped = false;
  fixture::DataArray flow;
  std::string summary;

  fixture::DataFile& names_to() { return sets_file ? setdata : input; }
};

// 1. The pattern of the two subset relations, over sets 1-5.
void subset_pattern(Gen& x) {
  Rng& r = x.r;
  r.shuffle(x.perm);
  x.pattern = static_cast<int>(r.below(3));
  if (x.limits.big_set > 0) {
    // COM, the large set, in ALL; a set of IRIO4D in COM.
    x.pattern = 1;
    const std::vector<std::int32_t> small = {kSrc, kInd, kDst};
    x.perm = {small[r.below(3)], kCom, kAll, 0, 0};
  }
  const std::vector<std::int32_t>& p = x.perm;
  if (x.pattern == 0) {
    x.edges = {{p[0], p[1]}, {p[0], p[2]}};
    x.pattern_name = "one in two";
  } else if (x.pattern == 1) {
    x.edges = {{p[0], p[1]}, {p[1], p[2]}};
    x.pattern_name = "chain";
  } else {
    x.edges = {{p[0], p[1]}, {p[2], p[3]}};
    x.pattern_name = "two pairs";
  }
  if (r.chance(50)) std::swap(x.edges[0], x.edges[1]);
}

// 2. Sizes: a big set at least as large as its small set.
void sizes(Gen& x) {
  for (SetPlan& p : x.plan) p.size = x.r.in(1, x.limits.max_set);
  if (x.limits.big_set > 0) {
    for (std::int32_t s : {kSrc, kInd, kDst}) x.P(s).size = x.r.in(1, 4);
    x.P(kCom).size = x.limits.big_set;
    x.P(kAll).size = x.limits.big_set + x.r.in(0, 3);
  }
  const auto order = [&](std::int32_t a, std::int32_t b) {
    if (x.P(a).size > x.P(b).size) std::swap(x.P(a).size, x.P(b).size);
  };
  const std::vector<std::int32_t>& p = x.perm;
  if (x.limits.big_set == 0) {
    if (x.pattern == 0) {
      order(p[0], p[1]);
      order(p[0], p[2]);
    } else if (x.pattern == 1) {
      order(p[0], p[1]);
      order(p[1], p[2]);
      order(p[0], p[1]);
    } else {
      order(p[0], p[1]);
      order(p[2], p[3]);
    }
  }
  x.values = std::int64_t{x.P(kInd).size} * x.P(kSrc).size * x.P(kDst).size * x.P(kCom).size;
  if (x.values > x.limits.max_values) throw std::logic_error("modelgen: IRIO4D larger than the limit");
}

// 3. Name widths: the two sets of each product share 11 characters.
// With a large set, widths that leave room for its many names.
void name_widths(Gen& x) {
  for (const auto& [a, b] : {std::pair{kSrc, kInd}, std::pair{kCom, kDst}}) {
    const std::int32_t wa = x.limits.big_set > 0 ? (a == kCom ? 7 : 5) : x.r.in(2, 9);
    x.P(a).budget = wa;
    x.P(b).budget = 11 - wa;
  }
}

// Sets joined by a relation form one component, which takes one kind of
// names and the narrowest width of its sets.
void components(Gen& x) {
  std::vector<std::int32_t> comp = {0, 1, 2, 3, 4, 5};
  const std::function<std::int32_t(std::int32_t)> root = [&](std::int32_t s) {
    return comp[static_cast<std::size_t>(s)] == s ? s : root(comp[static_cast<std::size_t>(s)]);
  };
  for (const Edge& e : x.edges) comp[static_cast<std::size_t>(root(e.small))] = root(e.big);
  for (std::int32_t s = 1; s <= 5; ++s) x.P(s).component = root(s);
}

// One component's sets and the relations inside it.
struct Component {
  std::vector<std::int32_t> members;
  std::vector<Edge> inside;
  std::int32_t budget = 12;
};

// 4. The component's names when intertemporal: one stem, nested index
// ranges; false, with nothing drawn beyond the tries, when they do not fit.
bool intertemporal_names(Gen& x, const Component& c) {
  Rng& r = x.r;
  std::map<std::int32_t, std::int32_t> first;
  std::string stem = std::string(1, static_cast<char>('a' + r.below(26)));
  if (r.chance(40)) stem += static_cast<char>('A' + r.below(26));
  // The largest set first, the others placed inside the sets that hold
  // them (in a chain, inside the middle set).
  std::vector<std::int32_t> by_size = c.members;
  std::sort(by_size.begin(), by_size.end(), [&](std::int32_t a, std::int32_t b) { return x.P(a).size > x.P(b).size; });
  for (std::int32_t s : by_size) {
    std::int32_t lo = -1000000, hi = 1000000;  // where its first index may go
    bool placed_in = false;
    for (const Edge& e : c.inside) {
      if (e.small != s || first.count(e.big) == 0) continue;
      placed_in = true;
      lo = std::max(lo, first[e.big]);
      hi = std::min(hi, first[e.big] + x.P(e.big).size - x.P(s).size);
    }
    if (!placed_in) {
      lo = r.in(-5, 5);
      hi = lo;
    }
    // One small set in two supersets placed apart: the component takes
    // names of letters and digits instead.
    if (lo > hi) return false;
    first[s] = r.in(lo, hi);
  }
  // Supersets of a small set placed after it (one in two: the small set is
  // not the largest) hold it by construction of the sizes only when placed
  // around it; check every relation.
  for (const Edge& e : c.inside) {
    if (first.count(e.small) == 0 || first.count(e.big) == 0 || first[e.small] < first[e.big] ||
        first[e.small] + x.P(e.small).size > first[e.big] + x.P(e.big).size)
      return false;
  }
  for (std::int32_t s : c.members)
    if (stem_width(stem, first[s], first[s] + x.P(s).size - 1) > c.budget) return false;
  for (std::int32_t s : c.members) {
    SetPlan& p = x.P(s);
    p.source = Source::intertemporal;
    p.stem = stem;
    p.first = first[s];
    p.names = stem_names(stem, first[s], p.size);
  }
  return true;
}

// 4. The component's names of letters and digits: a small set's names among
// its big set's, in any order; each set listed on the Table file or read
// from a data file (set 4 maybe nameless).
void plain_names(Gen& x, const Component& c) {
  Rng& r = x.r;
  std::set<std::string> taken;
  std::set<std::int32_t> done;
  // Big sets before their small sets; a set that is small in two relations
  // takes names of its own, joined to each superset's.
  const auto supersets = [&](std::int32_t s) {
    std::vector<std::int32_t> v;
    for (const Edge& e : c.inside)
      if (e.small == s) v.push_back(e.big);
    return v;
  };
  std::vector<std::int32_t> todo = c.members;
  std::sort(todo.begin(), todo.end(), [&](std::int32_t a, std::int32_t b) { return x.P(a).size > x.P(b).size; });
  for (std::int32_t s : todo) {
    const std::vector<std::int32_t> sup = supersets(s);
    if (sup.size() == 1 && done.count(sup[0]) != 0) {
      x.P(s).names = pick_names(r, x.P(sup[0]).names, static_cast<std::size_t>(x.P(s).size));
      done.insert(s);
    }
  }
  for (std::int32_t s : todo) {
    if (done.count(s) != 0) continue;
    if (supersets(s).size() >= 2) {
      // One small set in two supersets: its names, and each superset its
      // own further names around them.
      x.P(s).names = fresh_names(r, static_cast<std::size_t>(x.P(s).size), c.budget, taken);
      for (std::int32_t b : supersets(s)) {
        std::set<std::string> t2 = taken;
        std::vector<std::string> v = x.P(s).names;
        const std::vector<std::string> more =
            fresh_names(r, static_cast<std::size_t>(x.P(b).size - x.P(s).size), c.budget, t2);
        v.insert(v.end(), more.begin(), more.end());
        r.shuffle(v);
        x.P(b).names = v;
        done.insert(b);
      }
      r.shuffle(x.P(s).names);
      done.insert(s);
    }
  }
  // The rest: the largest of the component gets fresh names, each small set
  // some of its big set's.
  for (int round = 0; round < 3; ++round) {
    for (std::int32_t s : todo) {
      if (done.count(s) != 0) continue;
      const std::vector<std::int32_t> sup = supersets(s);
      if (sup.empty()) {
        x.P(s).names = fresh_names(r, static_cast<std::size_t>(x.P(s).size), c.budget, taken);
        done.insert(s);
      } else if (done.count(sup[0]) != 0) {
        x.P(s).names = pick_names(r, x.P(sup[0]).names, static_cast<std::size_t>(x.P(s).size));
        done.insert(s);
      }
    }
  }
  for (std::int32_t s : c.members) {
    if (done.count(s) == 0) throw std::logic_error("modelgen: names of a set not made");
    // Set 4 is in no product nor in IRIO4D: it may have no names.
    if (s == kAll && r.chance(25)) x.P(s).source = Source::nameless;
    else x.P(s).source = r.chance(50) ? Source::listed : Source::file;
  }
}

// Each component's width and names: intertemporal three times in ten where
// they fit, else of letters and digits.
void element_names(Gen& x) {
  for (std::int32_t k = 1; k <= 5; ++k) {
    Component c;
    for (std::int32_t s = 1; s <= 5; ++s)
      if (x.P(s).component == k) c.members.push_back(s);
    if (c.members.empty()) continue;
    for (std::int32_t s : c.members) c.budget = std::min(c.budget, x.P(s).budget);
    for (std::int32_t s : c.members) x.P(s).budget = c.budget;
    for (const Edge& e : x.edges)
      if (x.P(e.small).component == k) c.inside.push_back(e);
    if (x.r.chance(30) && intertemporal_names(x, c)) continue;
    plain_names(x, c);
  }
}

// A relation by element numbers where a set has no names, else either way
// except between intertemporal sets; long names here and there.
void relation_kinds_and_long_names(Gen& x) {
  for (Edge& e : x.edges) {
    const Source a = x.P(e.small).source, b = x.P(e.big).source;
    if (a == Source::nameless || b == Source::nameless) e.by_number = true;
    else if (a != Source::intertemporal) e.by_number = x.r.chance(50);
  }
  for (SetPlan& p : x.plan) {
    p.longs.assign(p.names.size(), "");
    if ((p.source == Source::listed || p.source == Source::file) && x.r.chance(30))
      for (std::size_t k = 0; k < p.names.size(); ++k)
        if (x.r.chance(50)) p.longs[k] = "Long " + std::to_string(k + 1) + " of " + std::to_string(x.seed);
  }
}

// 5. Names of the sets.
void set_names(Gen& x) {
  std::set<std::string> taken;
  const char* standard[] = {"COM", "SRC", "IND", "ALL", "DST", "SRCIND", "COMDST"};
  const bool own = x.r.chance(50);
  for (std::int32_t s = 1; s <= 7; ++s) {
    const std::string n = own ? set_name(x.r, taken) : standard[s - 1];
    taken.insert(n);
    x.m.sets[static_cast<std::size_t>(s - 1)].name = n;
    if (s <= 5) x.P(s).name = n;
  }
}

// 6. The logical files: input, output and maybe a sets file, in some
// order; each actual name in the model or in the Command file.
void logical_files(Gen& x) {
  Rng& r = x.r;
  const bool uses_files =
      std::any_of(x.plan.begin(), x.plan.end(), [](const SetPlan& p) { return p.source == Source::file; }) ||
      std::any_of(x.edges.begin(), x.edges.end(), [](const Edge& e) { return e.by_number; });
  x.sets_file = uses_files && r.chance(50);
  std::vector<std::int32_t> forder = {0, 1};  // 0 input, 1 output, 2 sets
  if (x.sets_file) forder.push_back(2);
  r.shuffle(forder);
  std::set<std::string> anames, lnames;
  x.files.assign(forder.size(), fixture::File{});
  std::vector<std::int32_t> number(3, 0);
  const char* logical[] = {"INFILE", "OUTFILE", "SETFILE"};
  for (std::size_t k = 0; k < forder.size(); ++k) {
    const std::int32_t role = forder[k];
    number[static_cast<std::size_t>(role)] = static_cast<std::int32_t>(k + 1);
    fixture::File f;
    f.lname = r.chance(50) ? logical[role] : set_name(r, lnames);
    lnames.insert(f.lname);
    f.tp = role == 1 ? "new" : "old";
    f.aname = actual_name(r, anames);
    f.stat = r.chance(50) ? 'a' : 'u';
    x.files[k] = f;
  }
  x.in_file = number[0];
  x.out_file = number[1];
  x.names_file = x.sets_file ? number[2] : number[0];
  x.m.files = x.files;
  x.m.reads[0].file = x.in_file;
  x.m.writes[0].file = x.out_file;
}

// 7. The sets on the Table file, with the names that data files hold.
void table_sets(Gen& x) {
  x.input.name = x.files[static_cast<std::size_t>(x.in_file - 1)].aname;
  x.setdata.name = x.files[static_cast<std::size_t>(x.names_file - 1)].aname;
  x.summary = std::string("pattern ") + x.pattern_name;
  for (std::int32_t s = 1; s <= 5; ++s) {
    const SetPlan& p = x.P(s);
    fixture::Set& t = x.m.sets[static_cast<std::size_t>(s - 1)];
    t.label = "Generated set " + std::to_string(s);
    t.elements.clear();
    t.long_elements.clear();
    t.szub = p.size;
    x.summary += " | " + p.name + " " + std::to_string(p.size) + " " + source_name(p.source);
    switch (p.source) {
      case Source::listed:
        t.tp = 'n';
        t.elst = 'f';
        t.szst = 'f';
        t.elements = p.names;
        t.long_elements = p.longs;
        break;
      case Source::file: {
        t.tp = 'n';
        t.elst = 'r';
        t.szst = x.r.chance(50) ? 'f' : 'e';
        if (t.szst == 'e') t.szub = p.size + x.r.in(0, 3);
        t.elfn = x.names_file;
        t.elhd = "NMS" + std::to_string(s);
        fixture::DataStrings d;
        d.header = t.elhd;
        d.lname = "Names of set " + p.name;
        std::size_t width = 1;
        for (std::size_t k = 0; k < p.names.size(); ++k) {
          std::string v = p.names[k];
          if (!p.longs[k].empty()) v += ":::" + p.longs[k];
          d.values.push_back(v);
          width = std::max(width, v.size());
        }
        d.width = static_cast<std::int32_t>(width) + x.r.in(0, 20);
        x.names_to().strings.push_back(d);
        break;
      }
      case Source::intertemporal:
        t.tp = 'i';
        t.elst = 'i';
        t.szst = x.r.chance(50) ? 'f' : 'e';
        t.istm = p.stem;
        t.isin = p.first;
        t.iein = p.first + p.size - 1;
        break;
      case Source::nameless:
        t.tp = 'n';
        t.elst = 'u';
        t.szst = 'f';
        break;
    }
  }
}

// 7. Products: each one's two sets in either order, the first fastest.
void products(Gen& x) {
  x.si_swapped = x.r.chance(50);
  x.cd_swapped = x.r.chance(50);
  const auto product = [&](std::int32_t s, std::int32_t a, std::int32_t b, bool swapped) {
    fixture::Set& t = x.m.sets[static_cast<std::size_t>(s - 1)];
    t.isin = swapped ? b : a;
    t.iein = swapped ? a : b;
    t.szub = x.P(a).size * x.P(b).size;
  };
  product(kSrcInd, kSrc, kInd, x.si_swapped);
  product(kComDst, kCom, kDst, x.cd_swapped);
  x.summary += std::string(" | products ") + (x.si_swapped ? "IxS" : "SxI") + " " + (x.cd_swapped ? "DxC" : "CxD");
}

// 7. The subset relations, by name or by element numbers on a data file.
void subset_relations(Gen& x) {
  x.m.subsets.clear();
  for (std::size_t k = 0; k < x.edges.size(); ++k) {
    const Edge& e = x.edges[k];
    fixture::Subset ss;
    ss.small = e.small;
    ss.big = e.big;
    x.summary += " | " + x.P(e.small).name + " in " + x.P(e.big).name + (e.by_number ? " by number" : " by name");
    if (e.by_number) {
      ss.tp = 'n';
      ss.enfn = x.names_file;
      ss.enhd = "SSN" + std::to_string(k + 1);
      fixture::DataInts d;
      d.header = ss.enhd;
      d.lname = "Element numbers of subset " + std::to_string(k + 1);
      const std::vector<std::string>& bn = x.P(e.big).names;
      for (const std::string& n : x.P(e.small).names)
        d.values.push_back(static_cast<std::int32_t>(std::find(bn.begin(), bn.end(), n) - bn.begin()) + 1);
      x.names_to().ints.push_back(d);
    }
    x.m.subsets.push_back(ss);
  }
}

// 8. FLOW, with or without its sets and element names; the data files.
void flow_and_data_files(Gen& x) {
  const auto product_names = [&](std::int32_t a, std::int32_t b, bool swapped) {
    const std::vector<std::string>& fast = swapped ? x.P(b).names : x.P(a).names;
    const std::vector<std::string>& slow = swapped ? x.P(a).names : x.P(b).names;
    std::vector<std::string> v;
    for (const std::string& y : slow)
      for (const std::string& f : fast) v.push_back(f + "_" + y);
    return v;
  };
  fixture::DataArray& flow = x.flow;
  flow.rows = x.P(kSrc).size * x.P(kInd).size;
  flow.cols = x.P(kCom).size * x.P(kDst).size;
  flow.values.resize(static_cast<std::size_t>(flow.rows) * static_cast<std::size_t>(flow.cols));
  for (float& v : flow.values) v = x.r.chance(10) ? 0.0f : static_cast<float>(x.r.in(-40000, 40000)) / 8.0f;
  if (x.r.chance(50)) {
    flow.sets = {x.m.sets[kSrcInd - 1].name, x.m.sets[kComDst - 1].name};
    flow.elements = {product_names(kSrc, kInd, x.si_swapped), product_names(kCom, kDst, x.cd_swapped)};
    x.summary += " | FLOW with names";
  } else {
    flow.coefficient.clear();
    flow.sets.clear();
    flow.elements.clear();
  }
  x.input.arrays = {flow};
  x.m.data_files = {x.input};
  if (x.sets_file) x.m.data_files.push_back(x.setdata);
  x.summary += x.sets_file ? " | sets file" : "";
}

// 9. The Command file: the names the model leaves to it, maybe a log.
void command_file(Gen& x) {
  std::string& cmf = x.g.cmf;
  cmf = "auxiliary files = trevo12 ;\n";
  for (const fixture::File& f : x.m.files) {
    if (f.stat == 'u') cmf += "file " + f.lname + " = " + f.aname + " ;\n";
  }
  for (fixture::File& f : x.m.files)
    if (f.stat == 'u') f.aname.clear();
  if (x.r.chance(50)) cmf += "log file = run.log ;\n";
}

// 10. What the run writes: IRIO4D(ind, src, dst, com) = FLOW(si, cd), si
// and cd the places of (src, ind) and (com, dst) in the products.
void expected_output(Gen& x) {
  Expected& e = x.g.expected;
  e.file = x.files[static_cast<std::size_t>(x.out_file - 1)].aname;
  for (std::int32_t s : kIrio4dSets) {
    e.sets.push_back(x.P(s).name);
    std::vector<std::string> names;
    for (const std::string& n : x.P(s).names) names.push_back(trimmed(n));
    e.elements.push_back(names);
  }
  const std::int32_t ni = x.P(kInd).size, ns = x.P(kSrc).size, nd = x.P(kDst).size, nc = x.P(kCom).size;
  const fixture::DataArray& flow = x.flow;
  e.values.reserve(static_cast<std::size_t>(x.values));
  for (std::int32_t c = 0; c < nc; ++c)
    for (std::int32_t d = 0; d < nd; ++d)
      for (std::int32_t s = 0; s < ns; ++s)
        for (std::int32_t i = 0; i < ni; ++i) {
          const std::int64_t si = x.si_swapped ? i + std::int64_t{ni} * s : s + std::int64_t{ns} * i;
          const std::int64_t cd = x.cd_swapped ? d + std::int64_t{nd} * c : c + std::int64_t{nc} * d;
          e.values.push_back(flow.values[static_cast<std::size_t>(si + std::int64_t{flow.rows} * cd)]);
        }
}

}  // namespace

Generated generate(std::uint64_t seed, const Limits& limits) {
  Gen x(seed, limits);
  subset_pattern(x);
  sizes(x);
  name_widths(x);
  components(x);
  element_names(x);
  relation_kinds_and_long_names(x);
  set_names(x);
  logical_files(x);
  table_sets(x);
  products(x);
  subset_relations(x);
  flow_and_data_files(x);
  command_file(x);
  expected_output(x);
  x.g.model = std::move(x.m);
  x.g.summary = x.summary;
  return x.g;
}

void write_generated(const Generated& g, const std::string& folder) {
  std::filesystem::create_directories(folder);
  fixture::write_model(folder, g.model);
  std::ofstream out(std::filesystem::path(folder) / "run.cmf", std::ios::binary);
  out << g.cmf;
  if (!out.flush()) throw std::runtime_error("modelgen: cannot write " + folder + "/run.cmf");
}

}  // namespace hv::modelgen
