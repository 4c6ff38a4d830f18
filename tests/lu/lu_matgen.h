// Seeded sparse matrices for the sparse LU tests and benchmarks. Every
// matrix is square, in coordinate form (row, column, value; 1-based), with
// the structure that was planted in it before rows and columns were
// permuted at random: the diagonal blocks of its block triangular form (as
// sets of column numbers) and its structural rank where the construction
// fixes it.
//
// Families:
// - economic: a model's equation system of regions x commodities x
//   industries: identities (singleton blocks), small near-diagonal blocks
//   per region and commodity, one large strongly connected core, a few
//   dense-ish rows and columns, magnitudes from 1e-6 to 1;
// - arrow, banded, triangular, random: the classic shapes;
// - chain: column j holds rows j-1 and j (an upper bidiagonal), the
//   deepest search for a depth-first method;
// - singular: an economic system with a planted rank deficit (empty
//   columns and a group of columns confined to fewer rows);
// - nearly_singular: an economic system with a few diagonal values near
//   the single-precision underflow.
// The same family, order and seed give the same matrix on every machine.
// Explicit zeros, duplicate entries and entries outside 1..n can be added
// to any matrix; `clean` takes the out-of-range ones away again.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hv::lugen {

enum class Family { economic, arrow, banded, triangular, random, chain, singular, nearly_singular };

struct Matrix {
  std::int32_t n = 0;
  std::vector<std::int32_t> rows, cols;
  std::vector<float> vals;
  // Planted diagonal blocks, column numbers after the permutation; empty
  // when the family plants none (singular matrices).
  std::vector<std::vector<std::int32_t>> blocks;
  // Structural rank when the construction fixes it, else -1; for a
  // singular matrix, the most it can be.
  std::int32_t rank = -1;
  std::int32_t rank_at_most = -1;
  std::size_t nnz() const { return rows.size(); }
};

// Compressed columns, 1-based: column j holds rowind(colptr(j) ..
// colptr(j+1)-1), rows in the order of the coordinate entries.
struct Columns {
  std::int32_t n = 0;
  std::vector<std::int32_t> colptr;  // n+1
  std::vector<std::int32_t> rowind;
};

Matrix generate(Family family, std::int32_t n, std::uint64_t seed);
std::string family_name(Family family);
std::vector<Family> all_families();

// Classic defects added to a matrix: `count` entries each.
void add_explicit_zeros(Matrix& m, std::int32_t count, std::uint64_t seed);
void add_duplicates(Matrix& m, std::int32_t count, std::uint64_t seed);
void add_out_of_range(Matrix& m, std::int32_t count, std::uint64_t seed);
// Drops the entries outside 1..n.
void clean(Matrix& m);

Columns to_columns(const Matrix& m);

}  // namespace hv::lugen
