// The indexer's construction, steps, restart and reference counting, and the
// subset selections of process_mapping.
//
// process_mapping: for dimension d, offset(d) starts as stposarray(d); with
// nssmap(d) > 0 the dimension gets a map of numtousearray(d) entries, entry
// i being stposarray(d) + i - 1 passed through each of the next nssmap(d)
// subset maps (p = ssmp(ssmpst(m) + p - 1)); with nssmap(d) < 0 the start
// grows by ssios(m) for each of the next |nssmap(d)| subsets; identifiers
// are taken from ssdecn in dimension order.
#include "har/indexer.h"

#include <cstdlib>

#include "core/stop.h"

namespace hv {

namespace {

// Callers count on this not returning: if error_stop comes back, abort still ends the run, so
// indexer_init carries on after each check without a branch of its own.
void misuse(const char* msg) {
  error_stop("indexer_init", msg, prog_err_id);
  std::abort();
}

}  // namespace

// Checks its input before it touches `d`, then derives the strides and makes one pass over the
// loop positions. That pass sums the first position into `offset`, starting from 1, and sets up
// what indexer_step needs to move on and to start a position again.
void indexer_init(indexer*& d, std::span<const std::int64_t> dims, std::span<const std::int64_t> offset,
                  std::span<const std::int64_t> ntodo, const std::vector<mappings>* maps_in,
                  std::span<const std::int32_t> loop_order_in, std::optional<std::int64_t> vec_offset) {
  const auto n = static_cast<std::int32_t>(dims.size());
  if (offset.size() < dims.size() || ntodo.size() < dims.size()) misuse("E-Too few start positions or counts");
  std::vector<std::int32_t> order(static_cast<std::size_t>(n));
  // Loop positions that loop_order_in does not cover visit the dimension of the same number, so an
  // empty order means 1, 2, .., n.
  for (std::int32_t i = 0; i < n; ++i) {
    order[static_cast<std::size_t>(i)] =
        static_cast<std::size_t>(i) < loop_order_in.size() ? loop_order_in[static_cast<std::size_t>(i)] : i + 1;
    const std::int32_t k = order[static_cast<std::size_t>(i)];
    if (k < 1 || k > n) misuse("E-Bad loop order");
  }
  if (d == nullptr) {
    d = new indexer;
  } else if (d->has_arrays) {
    // Allocating arrays that are already allocated.
    misuse("E-Indexer already has its arrays");
  }
  indexer& x = *d;
  x.initial_offset = 1;
  x.nmemcontdim = 0;
  x.nmemcontel = 1;
  x.ndim = n;
  x.at_end = false;
  x.nitertot = 1;
  // This count comes from ntodo even for a mapped dimension, while the steps go by the map's
  // length. The two must agree, or nitertot and the walk differ.
  for (std::int32_t k = 0; k < n; ++k) x.nitertot *= ntodo[static_cast<std::size_t>(k)];
  x.dims.assign(dims.begin(), dims.end());
  x.increments.assign(static_cast<std::size_t>(n), 1);
  // Each stride is the product of the extents before it: dims {4, 3, 2} give 1, 4, 12.
  for (std::int32_t k = 1; k < n; ++k) {
    x.increments[static_cast<std::size_t>(k)] =
        x.increments[static_cast<std::size_t>(k - 1)] * x.dims[static_cast<std::size_t>(k - 1)];
  }
  x.inds.assign(static_cast<std::size_t>(n) + 1, index_sub{});
  x.has_arrays = true;
  x.offset = 1;
  bool contiguous = true;
  for (std::int32_t i = 1; i <= n; ++i) {
    const std::int32_t k = order[static_cast<std::size_t>(i - 1)];
    const auto ks = static_cast<std::size_t>(k - 1);
    index_sub& s = x.sub(i);
    // The walk starts on element 1 of each position, so the first step moves to element 2.
    s.pos = 2;
    s.increment = x.increments[ks];
    const bool has_map = maps_in != nullptr && ks < maps_in->size() && (*maps_in)[ks].map.has_value();
    if (has_map) {
      const std::vector<std::int64_t>& m = *(*maps_in)[ks].map;
      const auto msize = static_cast<std::int64_t>(m.size());
      s.dim_size = msize;
      s.mapped = true;
      s.it_map.assign(m.size(), 0);
      // Only differences are stored, as a step adds to the running offset. Map {4, 2, 5} with
      // stride 1 gives {0, -2, 3}, a start at 4 and a full_decrement of 1.
      for (std::size_t j = 1; j < m.size(); ++j) s.it_map[j] = (m[j] - m[j - 1]) * s.increment;
      if (msize > 0) {
        x.offset += (m.front() - 1) * s.increment;
        s.full_decrement = (m.back() - m.front()) * s.increment;
      } else {
        s.full_decrement = 0;
      }
      contiguous = false;
    } else {
      // A dimension taken in part ends the run: dims {4, 3} with ntodo {4, 2} give one contiguous
      // dimension and runs of 4 elements.
      if (i == k && contiguous) {
        if (ntodo[ks] == dims[ks]) {
          x.nmemcontdim += 1;
          x.nmemcontel *= ntodo[ks];
        } else {
          contiguous = false;
        }
      }
      s.dim_size = ntodo[ks];
      // One stride more than the distance from first to last element, because indexer_step adds
      // the increment again right after the reset. The mapped case has no such extra, as it_map[0]
      // is 0.
      s.full_decrement = ntodo[ks] * s.increment;
      x.offset += (offset[ks] - 1) * s.increment;
    }
  }
  if (vec_offset) x.offset += *vec_offset - 1;
  x.initial_offset = x.offset;
  if (x.nitertot == 0) x.at_end = true;
}

// Works like an odometer: a used-up position first steps the next one, then goes back to its own
// first element. With dims {4, 3}, start {2, 1} and ntodo {2, 3}, the offset goes 2, 3, and then 3
// + 4 - 2 + 1 = 6. When the final entry sets at_end, the pending resets still run, which brings
// the offset back to the first position.
void indexer_step(indexer& d, std::int32_t i) {
  if (i > d.ndim) {  // the final entry
    d.at_end = true;
    return;
  }
  index_sub& s = d.sub(i);
  if (s.pos > s.dim_size) {
    indexer_step(d, i + 1);
    d.offset -= s.full_decrement;  // reset
    s.pos = 1;
  }
  if (s.mapped) {
    // pos runs 1..dim_size; it_map[pos - 1] is the step into element pos.
    d.offset += s.pos >= 1 && s.pos <= static_cast<std::int64_t>(s.it_map.size())
                    ? s.it_map[static_cast<std::size_t>(s.pos - 1)]
                    : 0;
  } else {
    d.offset += s.increment;
  }
  s.pos += 1;
}

void indexer_restart(indexer* d) {
  if (d == nullptr) return;
  d->offset = d->initial_offset;
  d->at_end = d->nitertot == 0;
  // A walk left halfway has other values here, so resetting the offset alone would make the next
  // carry come too early.
  for (std::int32_t i = 1; i <= d->ndim; ++i) d->sub(i).pos = 2;
}

// The early return also protects the object: releasing the last reference to it first would delete
// what is about to be shared. A null `d_in` leaves `d_out` null.
void indexer_retain(indexer*& d_out, indexer* d_in) {
  if (d_out == d_in) return;  // already a reference to it: the count stays
  indexer_release(d_out);
  if (d_in != nullptr) {
    d_in->ref_count += 1;
    d_out = d_in;
  }
}

void indexer_release(indexer*& d) {
  if (d == nullptr) return;
  indexer* x = d;
  d = nullptr;
  x->ref_count -= 1;
  if (x->ref_count <= 0) delete x;
}

// Uses dim_size, so a mapped dimension counts with its map's length.
std::int64_t indexer_section_size(const indexer& d) {
  std::int64_t n = 1;
  for (std::int32_t i = 1; i <= d.ndim; ++i) n *= d.sub(i).dim_size;
  return n;
}

void process_mapping(std::int32_t acdim, std::span<const std::int32_t> nssmap, std::span<const std::int32_t> ssdecn,
                     std::span<const std::int64_t> ssmp, std::span<const std::int64_t> ssmpst,
                     std::span<const std::int64_t> ssios, std::span<const std::int64_t> stposarray,
                     std::span<const std::int64_t> numtousearray, std::vector<mappings>& mapping,
                     std::vector<std::int64_t>& offset) {
  const auto n = static_cast<std::size_t>(acdim < 0 ? 0 : acdim);
  offset.assign(stposarray.begin(), stposarray.begin() + static_cast<std::ptrdiff_t>(n));
  mapping.assign(n, mappings{});
  std::size_t next = 0;  // next identifier of ssdecn
  for (std::size_t d = 0; d < n; ++d) {
    const std::int32_t steps = nssmap[d];
    const std::size_t count = static_cast<std::size_t>(steps < 0 ? -steps : steps);
    const std::span<const std::int32_t> t = ssdecn.subspan(next, count);
    // Moves on for offset steps as well as map steps: nssmap {2, 0, -2} gives dimension 1 the
    // first two identifiers and dimension 3 the next two.
    next += count;
    if (steps > 0) {
      std::vector<std::int64_t> m(static_cast<std::size_t>(numtousearray[d]));
      for (std::size_t i = 0; i < m.size(); ++i) {
        std::int64_t p = stposarray[d] + static_cast<std::int64_t>(i);
        for (const std::int32_t id : t) {
          // Both the subset start and p are 1-based, hence the 2 taken off. With ssmp {2, 4, 5, 3,
          // 1} and ssmpst {1, 4}, p = 1 through subset 2 reads index 3 and gives 3, which through
          // subset 1 reads index 2 and gives 5.
          p = ssmp[static_cast<std::size_t>(ssmpst[static_cast<std::size_t>(id - 1)] + p - 2)];
        }
        m[i] = p;
      }
      mapping[d].map = std::move(m);
    } else if (steps < 0) {
      for (const std::int32_t id : t) offset[d] += ssios[static_cast<std::size_t>(id - 1)];
    }
  }
}

}  // namespace hv
