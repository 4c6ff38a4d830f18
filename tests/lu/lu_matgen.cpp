// The seeded matrix generator of the sparse LU tests and benchmarks.
#include "tests/lu/lu_matgen.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace hv::lugen {

namespace {

// xoshiro256** seeded through splitmix64: the same stream everywhere.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) {
    for (auto& w : s_) {
      seed += 0x9e3779b97f4a7c15ULL;
      std::uint64_t z = seed;
      z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
      z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
      w = z ^ (z >> 31);
    }
  }
  std::uint64_t next() {
    const std::uint64_t r = rotl(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return r;
  }
  // Uniform in 0 .. k-1 (k > 0).
  std::int32_t below(std::int64_t k) { return static_cast<std::int32_t>(next() % static_cast<std::uint64_t>(k)); }
  // Uniform in a .. b.
  std::int32_t between(std::int32_t a, std::int32_t b) { return a + below(static_cast<std::int64_t>(b) - a + 1); }
  double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
  // Magnitude from 1e-6 to 1, spread evenly on a log scale, either sign.
  float magnitude() {
    const double v = std::pow(10.0, -6.0 * unit());
    return static_cast<float>((next() & 1) ? v : -v);
  }

 private:
  static std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  std::uint64_t s_[4];
};

std::vector<std::int32_t> permutation(std::int32_t n, Rng& rng) {
  std::vector<std::int32_t> p(static_cast<std::size_t>(n));
  std::iota(p.begin(), p.end(), 1);
  for (std::int32_t i = n - 1; i > 0; --i) std::swap(p[static_cast<std::size_t>(i)], p[static_cast<std::size_t>(rng.below(i + 1))]);
  return p;
}

// A matrix built in planted order: blocks[b] are consecutive indices, the
// diagonal is full, entries between blocks lie below the diagonal blocks
// only. `put` adds an entry.
struct Builder {
  Matrix m;
  Rng& rng;
  Builder(std::int32_t n, Rng& r) : rng(r) { m.n = n; }
  void put(std::int32_t i, std::int32_t j, float v) {
    m.rows.push_back(i);
    m.cols.push_back(j);
    m.vals.push_back(v);
  }
  // An entry of row i in a column drawn from lo..hi. The value is drawn
  // before the column (not left to the order in which a compiler takes
  // arguments), so that every compiler builds the same matrices.
  void put_random(std::int32_t i, std::int32_t lo, std::int32_t hi) {
    const float v = rng.magnitude();
    put(i, rng.between(lo, hi), v);
  }
  // A strongly connected block first..last: diagonal, a cycle, and
  // `extra` random inner entries per row.
  void block(std::int32_t first, std::int32_t last, std::int32_t extra) {
    std::vector<std::int32_t> mem;
    for (std::int32_t i = first; i <= last; ++i) {
      put(i, i, 0.5f + 0.5f * static_cast<float>(rng.unit()));
      mem.push_back(i);
    }
    m.blocks.push_back(mem);
    if (last == first) return;
    for (std::int32_t i = first; i < last; ++i) put(i, i + 1, rng.magnitude());
    put(last, first, rng.magnitude());
    const std::int32_t size = last - first + 1;
    for (std::int32_t i = first; i <= last; ++i)
      for (std::int32_t e = 0; e < std::min(extra, size - 1); ++e) put_random(i, first, last);
  }
  // Rows and columns renumbered at random; the planted blocks follow the
  // columns.
  Matrix finish() {
    const std::vector<std::int32_t> p = permutation(m.n, rng);
    const std::vector<std::int32_t> q = permutation(m.n, rng);
    for (std::size_t k = 0; k < m.rows.size(); ++k) {
      m.rows[k] = p[static_cast<std::size_t>(m.rows[k] - 1)];
      m.cols[k] = q[static_cast<std::size_t>(m.cols[k] - 1)];
    }
    for (auto& b : m.blocks)
      for (auto& j : b) j = q[static_cast<std::size_t>(j - 1)];
    // Entries in random storage order.
    for (std::size_t k = m.rows.size(); k > 1; --k) {
      const std::size_t r = static_cast<std::size_t>(rng.below(static_cast<std::int64_t>(k)));
      std::swap(m.rows[k - 1], m.rows[r]);
      std::swap(m.cols[k - 1], m.cols[r]);
      std::swap(m.vals[k - 1], m.vals[r]);
    }
    return std::move(m);
  }
};

Matrix economic(std::int32_t n, Rng& rng, bool tiny_diagonal) {
  Builder b(n, rng);
  // Layout in planted order: a few dense-ish columns first (every later
  // row may use them), then per region and commodity the industries'
  // near-diagonal blocks and identities, with one large core in the
  // middle. Block sizes: identities 1, industry blocks 2-8.
  const std::int32_t core = std::max<std::int32_t>(2, n / 8);
  const std::int32_t core_at = n / 3;
  const std::int32_t ndense = std::min<std::int32_t>(8, std::max<std::int32_t>(1, n / 1000));
  std::int32_t i = 1;
  bool core_planted = false;
  while (i <= n) {
    std::int32_t size;
    // The core starts at the first block start from n/3 on.
    if (!core_planted && i >= core_at) {
      size = core;
      core_planted = true;
    } else {
      const std::int32_t pick = rng.below(10);
      size = pick < 6 ? 1 : rng.between(2, 8);
    }
    size = std::min(size, n - i + 1);
    b.block(i, i + size - 1, size == core ? 3 : 1);
    // Links to earlier blocks: mostly near the diagonal (the same region
    // and commodity), sometimes anywhere, often to the dense columns.
    for (std::int32_t r = i; r < i + size && i > 1; ++r) {
      const std::int32_t links = rng.between(1, 3);
      for (std::int32_t l = 0; l < links; ++l) {
        const std::int32_t back = rng.below(4) == 0 ? rng.between(1, i - 1) : std::max(1, i - 1 - rng.below(32));
        b.put(r, back, rng.magnitude());
      }
      if (rng.below(4) == 0) b.put_random(r, 1, std::min(ndense, i - 1));
    }
    i += size;
  }
  // A few dense-ish rows at the end of the order: many earlier columns.
  const std::int32_t wide = std::min<std::int32_t>(1000, std::max<std::int32_t>(4, n / 100));
  for (std::int32_t d = 0; d < ndense && n - d > 1; ++d) {
    const std::int32_t r = n - d;
    for (std::int32_t e = 0; e < wide; ++e) b.put_random(r, 1, r - 1);
  }
  if (tiny_diagonal) {
    for (std::size_t k = 0; k < b.m.rows.size(); ++k)
      if (b.m.rows[k] == b.m.cols[k] && rng.below(50) == 0) b.m.vals[k] = 1e-30f;
  }
  Matrix m = b.finish();
  m.rank = n;
  return m;
}

Matrix arrow(std::int32_t n, Rng& rng) {
  Builder b(n, rng);
  b.m.blocks.push_back({});
  for (std::int32_t i = 1; i <= n; ++i) {
    b.put(i, i, 0.5f + 0.5f * static_cast<float>(rng.unit()));
    b.m.blocks.back().push_back(i);
    if (i < n) {
      b.put(n, i, rng.magnitude());
      b.put(i, n, rng.magnitude());
    }
  }
  if (n == 1) b.m.blocks = {{1}};
  Matrix m = b.finish();
  m.rank = n;
  return m;
}

Matrix banded(std::int32_t n, Rng& rng) {
  Builder b(n, rng);
  const std::int32_t half = 3;
  b.m.blocks.push_back({});
  for (std::int32_t i = 1; i <= n; ++i) {
    b.m.blocks.back().push_back(i);
    for (std::int32_t j = std::max(1, i - half); j <= std::min(n, i + half); ++j) b.put(i, j, rng.magnitude());
  }
  Matrix m = b.finish();
  m.rank = n;
  return m;
}

Matrix triangular(std::int32_t n, Rng& rng) {
  Builder b(n, rng);
  for (std::int32_t i = 1; i <= n; ++i) {
    b.block(i, i, 0);
    const std::int32_t links = std::min(i - 1, 3);
    for (std::int32_t l = 0; l < links; ++l) b.put_random(i, 1, i - 1);
  }
  Matrix m = b.finish();
  m.rank = n;
  return m;
}

Matrix random_pattern(std::int32_t n, Rng& rng) {
  // Diagonal plus three random entries per row: almost all of it one
  // large block; the blocks are left to the reference (none planted).
  Builder b(n, rng);
  for (std::int32_t i = 1; i <= n; ++i) {
    b.put(i, i, 1.0f);
    for (std::int32_t e = 0; e < 3; ++e) b.put_random(i, 1, n);
  }
  Matrix m = b.finish();
  m.blocks.clear();
  m.rank = n;
  return m;
}

Matrix chain(std::int32_t n, Rng& rng) {
  Builder b(n, rng);
  for (std::int32_t i = 1; i <= n; ++i) {
    b.put(i, i, 1.0f);
    if (i < n) b.put(i, i + 1, rng.magnitude());
    b.m.blocks.push_back({i});
  }
  Matrix m = b.finish();
  m.rank = n;
  return m;
}

Matrix singular(std::int32_t n, Rng& rng) {
  Matrix m = economic(n, rng, false);
  // Empty columns: each takes one off the rank. Then a group of g columns
  // whose entries all move into g-1 rows: one more off at least.
  const std::int32_t nempty = std::max<std::int32_t>(1, n / 500);
  const std::vector<std::int32_t> pick = permutation(n, rng);
  std::vector<char> empty(static_cast<std::size_t>(n) + 1, 0);
  for (std::int32_t k = 0; k < nempty; ++k) empty[static_cast<std::size_t>(pick[static_cast<std::size_t>(k)])] = 1;
  const std::int32_t g = std::min<std::int32_t>(4, n - nempty);
  std::vector<char> confined(static_cast<std::size_t>(n) + 1, 0);
  for (std::int32_t k = 0; k < g; ++k) confined[static_cast<std::size_t>(pick[static_cast<std::size_t>(nempty + k)])] = 1;
  std::vector<std::int32_t> few;
  for (std::int32_t k = 0; k < g - 1; ++k) few.push_back(rng.between(1, n));
  Matrix out;
  out.n = n;
  for (std::size_t k = 0; k < m.rows.size(); ++k) {
    const std::int32_t j = m.cols[k];
    if (empty[static_cast<std::size_t>(j)]) continue;
    std::int32_t i = m.rows[k];
    if (confined[static_cast<std::size_t>(j)]) i = g > 1 ? few[static_cast<std::size_t>(rng.below(g - 1))] : i;
    if (confined[static_cast<std::size_t>(j)] && g == 1) continue;
    out.rows.push_back(i);
    out.cols.push_back(j);
    out.vals.push_back(m.vals[k]);
  }
  out.rank_at_most = n - nempty - 1;
  return out;
}

}  // namespace

Matrix generate(Family family, std::int32_t n, std::uint64_t seed) {
  Rng rng(seed * 0x100000001b3ULL + static_cast<std::uint64_t>(family) + 1);
  switch (family) {
    case Family::economic: return economic(n, rng, false);
    case Family::arrow: return arrow(n, rng);
    case Family::banded: return banded(n, rng);
    case Family::triangular: return triangular(n, rng);
    case Family::random: return random_pattern(n, rng);
    case Family::chain: return chain(n, rng);
    case Family::singular: return singular(n, rng);
    case Family::nearly_singular: return economic(n, rng, true);
  }
  return {};
}

std::string family_name(Family family) {
  switch (family) {
    case Family::economic: return "economic";
    case Family::arrow: return "arrow";
    case Family::banded: return "banded";
    case Family::triangular: return "triangular";
    case Family::random: return "random";
    case Family::chain: return "chain";
    case Family::singular: return "singular";
    case Family::nearly_singular: return "nearly_singular";
  }
  return "?";
}

std::vector<Family> all_families() {
  return {Family::economic, Family::arrow,  Family::banded,   Family::triangular,
          Family::random,   Family::chain,  Family::singular, Family::nearly_singular};
}

void add_explicit_zeros(Matrix& m, std::int32_t count, std::uint64_t seed) {
  Rng rng(seed ^ 0x5a5a5a5aULL);
  for (std::int32_t k = 0; k < count; ++k) {
    m.rows.push_back(rng.between(1, m.n));
    m.cols.push_back(rng.between(1, m.n));
    m.vals.push_back(0.0f);
  }
  m.blocks.clear();  // new entries may join blocks
}

void add_duplicates(Matrix& m, std::int32_t count, std::uint64_t seed) {
  Rng rng(seed ^ 0xa5a5a5a5ULL);
  if (m.rows.empty()) return;
  for (std::int32_t k = 0; k < count; ++k) {
    const std::size_t e = static_cast<std::size_t>(rng.below(static_cast<std::int64_t>(m.rows.size())));
    m.rows.push_back(m.rows[e]);
    m.cols.push_back(m.cols[e]);
    m.vals.push_back(rng.magnitude());
  }
}

void add_out_of_range(Matrix& m, std::int32_t count, std::uint64_t seed) {
  Rng rng(seed ^ 0x3c3c3c3cULL);
  for (std::int32_t k = 0; k < count; ++k) {
    const std::int32_t bad = rng.below(2) == 0 ? 0 : m.n + 1 + rng.below(5);
    const std::int32_t good = rng.between(1, m.n);
    if (rng.below(2) == 0) {
      m.rows.push_back(bad);
      m.cols.push_back(good);
    } else {
      m.rows.push_back(good);
      m.cols.push_back(bad);
    }
    m.vals.push_back(1.0f);
  }
}

void clean(Matrix& m) {
  std::size_t w = 0;
  for (std::size_t k = 0; k < m.rows.size(); ++k) {
    if (m.rows[k] < 1 || m.rows[k] > m.n || m.cols[k] < 1 || m.cols[k] > m.n) continue;
    m.rows[w] = m.rows[k];
    m.cols[w] = m.cols[k];
    m.vals[w] = m.vals[k];
    ++w;
  }
  m.rows.resize(w);
  m.cols.resize(w);
  m.vals.resize(w);
}

Columns to_columns(const Matrix& m) {
  Columns c;
  c.n = m.n;
  c.colptr.assign(static_cast<std::size_t>(m.n) + 1, 0);
  for (const std::int32_t j : m.cols) ++c.colptr[static_cast<std::size_t>(j)];
  std::int32_t pos = 1;
  for (std::int32_t j = 0; j < m.n; ++j) {
    const std::int32_t cnt = c.colptr[static_cast<std::size_t>(j) + 1];
    c.colptr[static_cast<std::size_t>(j)] = pos;
    pos += cnt;
  }
  c.colptr[static_cast<std::size_t>(m.n)] = pos;
  c.rowind.assign(m.rows.size(), 0);
  std::vector<std::int32_t> next(c.colptr.begin(), c.colptr.end() - 1);
  for (std::size_t k = 0; k < m.rows.size(); ++k) {
    c.rowind[static_cast<std::size_t>(next[static_cast<std::size_t>(m.cols[k] - 1)]++ - 1)] = m.rows[k];
  }
  return c;
}

}  // namespace hv::lugen
