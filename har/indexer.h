// The indexer: a reference-counted walk over a section of an array held as
// one vector (1-based positions, first loop position fastest), with optional
// element maps per dimension and the count of leading dimensions that form
// one run of consecutive memory; and `process_mapping`, which turns a subset
// selection into start positions and element maps for it.
//
// Sizes, counts and positions are 64-bit throughout.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace hv {

// One loop position of an indexer.
struct index_sub {
  std::int64_t increment = 0;        // memory stride of the dimension visited here
  std::int64_t full_decrement = 0;   // taken off the offset when this position starts again
  std::vector<std::int64_t> it_map;  // mapped dimension: offset step into each element (it_map[0] = 0)
  bool mapped = false;               // step is `increment_map` rather than `increment`
  std::int64_t pos = 2;              // number of the element the next step moves to
  std::int64_t dim_size = 0;         // elements visited at this loop position
};

struct indexer {
  std::int32_t ref_count = 1;
  std::int32_t ndim = 0;
  std::int64_t initial_offset = 1;  // first position of the walk
  std::int32_t nmemcontdim = 0;     // leading loop positions forming one memory run
  std::int64_t nmemcontel = 1;      // elements in that run
  std::int64_t nitertot = 0;        // positions of the walk
  std::vector<std::int64_t> dims;        // extents of the memory array
  std::vector<index_sub> inds;           // loop positions 1..ndim at [0..ndim-1]; [ndim] is the final entry
  std::vector<std::int64_t> increments;  // memory stride of each dimension
  std::int64_t offset = 1;               // current position (1-based)
  bool at_end = false;                   // the walk has produced its last position
  bool has_arrays = false;

  // The index_sub of loop position i (1-based; ndim + 1 is the final entry).
  index_sub& sub(std::int32_t i) { return inds[static_cast<std::size_t>(i - 1)]; }
  const index_sub& sub(std::int32_t i) const { return inds[static_cast<std::size_t>(i - 1)]; }
};

// One element map of one dimension: 1-based positions within the dimension,
// in visiting order; empty when the dimension has no map.
struct mappings {
  std::optional<std::vector<std::int64_t>> map;
};

// Builds the walk. `d` empty: a new indexer with count 1; otherwise `d`
// must be an indexer without arrays (a misuse ends the run).
void indexer_init(indexer*& d, std::span<const std::int64_t> dims, std::span<const std::int64_t> offset,
                  std::span<const std::int64_t> ntodo, const std::vector<mappings>* maps_in = nullptr,
                  std::span<const std::int32_t> loop_order_in = {},
                  std::optional<std::int64_t> vec_offset = std::nullopt);
// Back to the first position.
void indexer_restart(indexer* d);
// `d_out` drops what it held and becomes a new reference to `d_in`.
void indexer_retain(indexer*& d_out, indexer* d_in);
// Gives a reference back; `d` is empty afterwards.
void indexer_release(indexer*& d);

// The step operation of loop position i (1-based; ndim + 1 ends the walk).
void indexer_step(indexer& d, std::int32_t i);

// Start positions and element maps of a subset selection over `acdim`
// dimensions (see the header comment of indexer.cpp).
void process_mapping(std::int32_t acdim, std::span<const std::int32_t> nssmap, std::span<const std::int32_t> ssdecn,
                     std::span<const std::int64_t> ssmp, std::span<const std::int64_t> ssmpst,
                     std::span<const std::int64_t> ssios, std::span<const std::int64_t> stposarray,
                     std::span<const std::int64_t> numtousearray, std::vector<mappings>& mapping,
                     std::vector<std::int64_t>& offset);

// ---- walks -------------------------------------------------------------------

// The block walk: calls f(first position, count) for each run of
// `nmemcontel` consecutive positions (or for each single position when no
// leading dimension is contiguous), in walk order. Does not restart.
template <class F>
void for_each_run(indexer& d, F&& f) {
  const std::int32_t c = d.nmemcontdim;
  const std::int64_t n = c > 0 ? d.nmemcontel : 1;
  while (!d.at_end) {
    f(d.offset, n);
    indexer_step(d, c + 1);
  }
}

// The string walk of fixed-length character data (the first dimension runs
// over the characters of one string): calls f(position of the string's
// first character) once per string. Does not restart.
template <class F>
void for_each_string(indexer& d, F&& f) {
  while (!d.at_end) {
    f(d.offset);
    indexer_step(d, 2);
  }
}

// Product of the dim_size of every loop position (1 for no dimensions).
std::int64_t indexer_section_size(const indexer& d);

}  // namespace hv
