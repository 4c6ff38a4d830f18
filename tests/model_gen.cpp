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

}  // namespace

Generated generate(std::uint64_t seed, const Limits& limits) {
  Rng r(seed);
  Generated g;
  g.seed = seed;
  fixture::Model m = fixture::trevo12();
  std::vector<SetPlan> plan(5);  // sets 1-5
  const auto P = [&plan](std::int32_t s) -> SetPlan& { return plan[static_cast<std::size_t>(s - 1)]; };

  // 1. The pattern of the two subset relations, over sets 1-5.
  std::vector<std::int32_t> perm = {1, 2, 3, 4, 5};
  r.shuffle(perm);
  int pattern = static_cast<int>(r.below(3));
  if (limits.big_set > 0) {
    // COM, the large set, in ALL; a set of IRIO4D in COM.
    pattern = 1;
    const std::vector<std::int32_t> small = {kSrc, kInd, kDst};
    perm = {small[r.below(3)], kCom, kAll, 0, 0};
  }
  std::vector<Edge> edges;
  const char* pattern_name = "";
  if (pattern == 0) {
    edges = {{perm[0], perm[1]}, {perm[0], perm[2]}};
    pattern_name = "one in two";
  } else if (pattern == 1) {
    edges = {{perm[0], perm[1]}, {perm[1], perm[2]}};
    pattern_name = "chain";
  } else {
    edges = {{perm[0], perm[1]}, {perm[2], perm[3]}};
    pattern_name = "two pairs";
  }
  if (r.chance(50)) std::swap(edges[0], edges[1]);

  // 2. Sizes: a big set at least as large as its small set.
  for (SetPlan& p : plan) p.size = r.in(1, limits.max_set);
  if (limits.big_set > 0) {
    for (std::int32_t s : {kSrc, kInd, kDst}) P(s).size = r.in(1, 4);
    P(kCom).size = limits.big_set;
    P(kAll).size = limits.big_set + r.in(0, 3);
  }
  const auto order = [&](std::int32_t a, std::int32_t b) {
    if (P(a).size > P(b).size) std::swap(P(a).size, P(b).size);
  };
  if (limits.big_set == 0) {
    if (pattern == 0) {
      order(perm[0], perm[1]);
      order(perm[0], perm[2]);
    } else if (pattern == 1) {
      order(perm[0], perm[1]);
      order(perm[1], perm[2]);
      order(perm[0], perm[1]);
    } else {
      order(perm[0], perm[1]);
      order(perm[2], perm[3]);
    }
  }
  const std::int64_t values = std::int64_t{P(kInd).size} * P(kSrc).size * P(kDst).size * P(kCom).size;
  if (values > limits.max_values) throw std::logic_error("modelgen: IRIO4D larger than the limit");

  // 3. Name widths: the two sets of each product share 11 characters.
  // With a large set, widths that leave room for its many names.
  for (const auto& [a, b] : {std::pair{kSrc, kInd}, std::pair{kCom, kDst}}) {
    const std::int32_t wa = limits.big_set > 0 ? (a == kCom ? 7 : 5) : r.in(2, 9);
    P(a).budget = wa;
    P(b).budget = 11 - wa;
  }
  // Sets joined by a relation form one component, which takes one kind
  // of names and the narrowest width of its sets.
  std::vector<std::int32_t> comp = {0, 1, 2, 3, 4, 5};
  const std::function<std::int32_t(std::int32_t)> root = [&](std::int32_t s) {
    return comp[static_cast<std::size_t>(s)] == s ? s : root(comp[static_cast<std::size_t>(s)]);
  };
  for (const Edge& e : edges) comp[static_cast<std::size_t>(root(e.small))] = root(e.big);
  for (std::int32_t s = 1; s <= 5; ++s) P(s).component = root(s);
  for (std::int32_t c = 1; c <= 5; ++c) {
    std::vector<std::int32_t> members;
    for (std::int32_t s = 1; s <= 5; ++s)
      if (P(s).component == c) members.push_back(s);
    if (members.empty()) continue;
    std::int32_t budget = 12;
    for (std::int32_t s : members) budget = std::min(budget, P(s).budget);
    for (std::int32_t s : members) P(s).budget = budget;
    // 4. The component's names: intertemporal (one stem, nested index
    // ranges) or names of letters and digits (a small set's names among its
    // big set's, in any order).
    const std::vector<Edge> inside = [&] {
      std::vector<Edge> v;
      for (const Edge& e : edges)
        if (P(e.small).component == c) v.push_back(e);
      return v;
    }();
    bool intertemporal = r.chance(30);
    std::map<std::int32_t, std::int32_t> first;
    std::string stem;
    if (intertemporal) {
      stem = std::string(1, static_cast<char>('a' + r.below(26)));
      if (r.chance(40)) stem += static_cast<char>('A' + r.below(26));
      // The largest set first, the others placed inside the sets that
      // hold them (in a chain, inside the middle set).
      std::vector<std::int32_t> by_size = members;
      std::sort(by_size.begin(), by_size.end(), [&](std::int32_t a, std::int32_t b) { return P(a).size > P(b).size; });
      for (std::int32_t s : by_size) {
        std::int32_t lo = -1000000, hi = 1000000;  // where its first index may go
        bool placed_in = false;
        for (const Edge& e : inside) {
          if (e.small != s || first.count(e.big) == 0) continue;
          placed_in = true;
          lo = std::max(lo, first[e.big]);
          hi = std::min(hi, first[e.big] + P(e.big).size - P(s).size);
        }
        if (!placed_in) {
          lo = r.in(-5, 5);
          hi = lo;
        }
        if (lo > hi) {
          // One small set in two supersets placed apart: the second
          // superset is placed again around the first one's range.
          intertemporal = false;
          break;
        }
        first[s] = r.in(lo, hi);
      }
      // Supersets of a small set placed after it (one in two: the small set
      // is not the largest) hold it by construction of the sizes only when
      // placed around it; check every relation.
      for (const Edge& e : inside) {
        if (!intertemporal) break;
        if (first.count(e.small) == 0 || first.count(e.big) == 0 || first[e.small] < first[e.big] ||
            first[e.small] + P(e.small).size > first[e.big] + P(e.big).size)
          intertemporal = false;
      }
      for (std::int32_t s : members)
        if (intertemporal && stem_width(stem, first[s], first[s] + P(s).size - 1) > budget) intertemporal = false;
    }
    if (intertemporal) {
      for (std::int32_t s : members) {
        P(s).source = Source::intertemporal;
        P(s).stem = stem;
        P(s).first = first[s];
        P(s).names = stem_names(stem, first[s], P(s).size);
      }
      continue;
    }
    std::set<std::string> taken;
    std::set<std::int32_t> done;
    // Big sets before their small sets; a set that is small in two
    // relations takes names of its own, joined to each superset's.
    const auto supersets = [&](std::int32_t s) {
      std::vector<std::int32_t> v;
      for (const Edge& e : inside)
        if (e.small == s) v.push_back(e.big);
      return v;
    };
    std::vector<std::int32_t> todo = members;
    std::sort(todo.begin(), todo.end(), [&](std::int32_t a, std::int32_t b) { return P(a).size > P(b).size; });
    for (std::int32_t s : todo) {
      const std::vector<std::int32_t> sup = supersets(s);
      if (sup.size() == 1 && done.count(sup[0]) != 0) {
        P(s).names = pick_names(r, P(sup[0]).names, static_cast<std::size_t>(P(s).size));
        done.insert(s);
      }
    }
    for (std::int32_t s : todo) {
      if (done.count(s) != 0) continue;
      if (supersets(s).size() >= 2) {
        // One small set in two supersets: its names, and each superset its
        // own further names around them.
        P(s).names = fresh_names(r, static_cast<std::size_t>(P(s).size), budget, taken);
        for (std::int32_t b : supersets(s)) {
          std::set<std::string> t2 = taken;
          std::vector<std::string> v = P(s).names;
          const std::vector<std::string> more =
              fresh_names(r, static_cast<std::size_t>(P(b).size - P(s).size), budget, t2);
          v.insert(v.end(), more.begin(), more.end());
          r.shuffle(v);
          P(b).names = v;
          done.insert(b);
        }
        r.shuffle(P(s).names);
        done.insert(s);
      }
    }
    // The rest: the largest of the component gets fresh names, each small
    // set some of its big set's.
    for (int round = 0; round < 3; ++round) {
      for (std::int32_t s : todo) {
        if (done.count(s) != 0) continue;
        const std::vector<std::int32_t> sup = supersets(s);
        if (sup.empty()) {
          P(s).names = fresh_names(r, static_cast<std::size_t>(P(s).size), budget, taken);
          done.insert(s);
        } else if (done.count(sup[0]) != 0) {
          P(s).names = pick_names(r, P(sup[0]).names, static_cast<std::size_t>(P(s).size));
          done.insert(s);
        }
      }
    }
    for (std::int32_t s : members) {
      if (done.count(s) == 0) throw std::logic_error("modelgen: names of a set not made");
      // Set 4 is in no product nor in IRIO4D: it may have no names.
      if (s == kAll && r.chance(25)) P(s).source = Source::nameless;
      else P(s).source = r.chance(50) ? Source::listed : Source::file;
    }
  }
  // A relation by element numbers where a set has no names, else either way
  // except between intertemporal sets.
  for (Edge& e : edges) {
    const Source a = P(e.small).source, b = P(e.big).source;
    if (a == Source::nameless || b == Source::nameless) e.by_number = true;
    else if (a != Source::intertemporal) e.by_number = r.chance(50);
  }
  // Long names here and there.
  for (SetPlan& p : plan) {
    p.longs.assign(p.names.size(), "");
    if ((p.source == Source::listed || p.source == Source::file) && r.chance(30))
      for (std::size_t k = 0; k < p.names.size(); ++k)
        if (r.chance(50)) p.longs[k] = "Long " + std::to_string(k + 1) + " of " + std::to_string(seed);
  }

  // 5. Names of the sets.
  {
    std::set<std::string> taken;
    const char* standard[] = {"COM", "SRC", "IND", "ALL", "DST", "SRCIND", "COMDST"};
    const bool own = r.chance(50);
    for (std::int32_t s = 1; s <= 7; ++s) {
      const std::string n = own ? set_name(r, taken) : standard[s - 1];
      taken.insert(n);
      m.sets[static_cast<std::size_t>(s - 1)].name = n;
      if (s <= 5) P(s).name = n;
    }
  }

  // 6. The logical files: input, output and maybe a sets file, in some
  // order; each actual name in the model or in the Command file.
  const bool uses_files = std::any_of(plan.begin(), plan.end(), [](const SetPlan& p) { return p.source == Source::file; }) ||
                          std::any_of(edges.begin(), edges.end(), [](const Edge& e) { return e.by_number; });
  const bool sets_file = uses_files && r.chance(50);
  std::vector<std::int32_t> forder = {0, 1};  // 0 input, 1 output, 2 sets
  if (sets_file) forder.push_back(2);
  r.shuffle(forder);
  std::set<std::string> anames, lnames;
  std::vector<fixture::File> files(forder.size());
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
    files[k] = f;
  }
  const std::int32_t in_file = number[0], out_file = number[1], names_file = sets_file ? number[2] : number[0];
  m.files = files;
  m.reads[0].file = in_file;
  m.writes[0].file = out_file;

  // 7. The sets on the Table file.
  fixture::DataFile input, setdata;
  input.name = files[static_cast<std::size_t>(in_file - 1)].aname;
  setdata.name = files[static_cast<std::size_t>(names_file - 1)].aname;
  fixture::DataFile& names_to = sets_file ? setdata : input;
  std::string summary = std::string("pattern ") + pattern_name;
  for (std::int32_t s = 1; s <= 5; ++s) {
    const SetPlan& p = P(s);
    fixture::Set& t = m.sets[static_cast<std::size_t>(s - 1)];
    t.label = "Generated set " + std::to_string(s);
    t.elements.clear();
    t.long_elements.clear();
    t.szub = p.size;
    summary += " | " + p.name + " " + std::to_string(p.size) + " " + source_name(p.source);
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
        t.szst = r.chance(50) ? 'f' : 'e';
        if (t.szst == 'e') t.szub = p.size + r.in(0, 3);
        t.elfn = names_file;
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
        d.width = static_cast<std::int32_t>(width) + r.in(0, 20);
        names_to.strings.push_back(d);
        break;
      }
      case Source::intertemporal:
        t.tp = 'i';
        t.elst = 'i';
        t.szst = r.chance(50) ? 'f' : 'e';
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
  // Products: each one's two sets in either order, the first fastest.
  const bool si_swapped = r.chance(50), cd_swapped = r.chance(50);
  const auto product = [&](std::int32_t s, std::int32_t a, std::int32_t b, bool swapped) {
    fixture::Set& t = m.sets[static_cast<std::size_t>(s - 1)];
    t.isin = swapped ? b : a;
    t.iein = swapped ? a : b;
    t.szub = P(a).size * P(b).size;
  };
  product(kSrcInd, kSrc, kInd, si_swapped);
  product(kComDst, kCom, kDst, cd_swapped);
  summary += std::string(" | products ") + (si_swapped ? "IxS" : "SxI") + " " + (cd_swapped ? "DxC" : "CxD");
  // The subset relations.
  m.subsets.clear();
  for (std::size_t k = 0; k < edges.size(); ++k) {
    const Edge& e = edges[k];
    fixture::Subset ss;
    ss.small = e.small;
    ss.big = e.big;
    summary += " | " + P(e.small).name + " in " + P(e.big).name + (e.by_number ? " by number" : " by name");
    if (e.by_number) {
      ss.tp = 'n';
      ss.enfn = names_file;
      ss.enhd = "SSN" + std::to_string(k + 1);
      fixture::DataInts d;
      d.header = ss.enhd;
      d.lname = "Element numbers of subset " + std::to_string(k + 1);
      const std::vector<std::string>& bn = P(e.big).names;
      for (const std::string& n : P(e.small).names)
        d.values.push_back(static_cast<std::int32_t>(std::find(bn.begin(), bn.end(), n) - bn.begin()) + 1);
      names_to.ints.push_back(d);
    }
    m.subsets.push_back(ss);
  }

  // 8. FLOW, with or without its sets and element names.
  const auto product_names = [&](std::int32_t a, std::int32_t b, bool swapped) {
    const std::vector<std::string>& fast = swapped ? P(b).names : P(a).names;
    const std::vector<std::string>& slow = swapped ? P(a).names : P(b).names;
    std::vector<std::string> v;
    for (const std::string& y : slow)
      for (const std::string& x : fast) v.push_back(x + "_" + y);
    return v;
  };
  fixture::DataArray& flow = m.data_files[0].arrays[0];
  flow.rows = P(kSrc).size * P(kInd).size;
  flow.cols = P(kCom).size * P(kDst).size;
  flow.values.resize(static_cast<std::size_t>(flow.rows) * static_cast<std::size_t>(flow.cols));
  for (float& v : flow.values) v = r.chance(10) ? 0.0f : static_cast<float>(r.in(-40000, 40000)) / 8.0f;
  if (r.chance(50)) {
    flow.sets = {m.sets[kSrcInd - 1].name, m.sets[kComDst - 1].name};
    flow.elements = {product_names(kSrc, kInd, si_swapped), product_names(kCom, kDst, cd_swapped)};
    summary += " | FLOW with names";
  } else {
    flow.coefficient.clear();
    flow.sets.clear();
    flow.elements.clear();
  }
  input.arrays = {flow};
  m.data_files = {input};
  if (sets_file) m.data_files.push_back(setdata);
  summary += sets_file ? " | sets file" : "";

  // 9. The Command file.
  g.cmf = "auxiliary files = trevo12 ;\n";
  for (const fixture::File& f : m.files) {
    if (f.stat == 'u') g.cmf += "file " + f.lname + " = " + f.aname + " ;\n";
  }
  for (fixture::File& f : m.files)
    if (f.stat == 'u') f.aname.clear();
  if (r.chance(50)) g.cmf += "log file = run.log ;\n";

  // 10. What the run writes: IRIO4D(ind, src, dst, com) = FLOW(si, cd),
  // si and cd the places of (src, ind) and (com, dst) in the products.
  Expected& x = g.expected;
  x.file = files[static_cast<std::size_t>(out_file - 1)].aname;
  for (std::int32_t s : kIrio4dSets) {
    x.sets.push_back(P(s).name);
    std::vector<std::string> e;
    for (const std::string& n : P(s).names) e.push_back(trimmed(n));
    x.elements.push_back(e);
  }
  const std::int32_t ni = P(kInd).size, ns = P(kSrc).size, nd = P(kDst).size, nc = P(kCom).size;
  x.values.reserve(static_cast<std::size_t>(values));
  for (std::int32_t c = 0; c < nc; ++c)
    for (std::int32_t d = 0; d < nd; ++d)
      for (std::int32_t s = 0; s < ns; ++s)
        for (std::int32_t i = 0; i < ni; ++i) {
          const std::int64_t si = si_swapped ? i + std::int64_t{ni} * s : s + std::int64_t{ns} * i;
          const std::int64_t cd = cd_swapped ? d + std::int64_t{nd} * c : c + std::int64_t{nc} * d;
          x.values.push_back(flow.values[static_cast<std::size_t>(si + std::int64_t{flow.rows} * cd)]);
        }
  g.model = std::move(m);
  g.summary = summary;
  return g;
}

void write_generated(const Generated& g, const std::string& folder) {
  std::filesystem::create_directories(folder);
  fixture::write_model(folder, g.model);
  std::ofstream out(std::filesystem::path(folder) / "run.cmf", std::ios::binary);
  out << g.cmf;
  if (!out.flush()) throw std::runtime_error("modelgen: cannot write " + folder + "/run.cmf");
}

}  // namespace hv::modelgen
