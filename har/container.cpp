// The data container's constructor, destruction, sparsity and copy.
#include "har/container.h"

#include <cstdint>
#include <cstdlib>

#include "core/stop.h"
#include "har/sparsity.h"

namespace hv {

namespace {

// The abort backs up the `[[noreturn]]` promise: callers go on as if the bad case were gone, so
// control must not come back even if `error_stop` returned.
[[noreturn]] void misuse(std::string_view msg) {
  error_stop("set_header_data", msg, prog_err_id);
  std::abort();
}

// An empty list gives 1, the size of a scalar, and a single zero extent makes the whole product 0.
std::int64_t product(const std::vector<std::int64_t>& v) {
  std::int64_t n = 1;
  for (const std::int64_t x : v) n *= x;
  return n;
}

// The member pointer selects which typed view is filled. The view only points into the vector,
// while `owner` shares its ownership, so the vector must not be resized while the view is in use.
template <class T>
data_args owned_of(std::optional<array_view<T>> data_args::*member, const std::shared_ptr<std::vector<T>>& v) {
  data_args a;
  a.*member = array_view<T>(v->data(), static_cast<std::int64_t>(v->size()));
  a.owner = v;
  return a;
}

}  // namespace

// Gives back the container's reference to the index; an owned array goes with its shared pointer
// when the members are destroyed.
data_container::~data_container() { indexer_release(index); }

data_args owned_args(const std::shared_ptr<std::vector<float>>& v) { return owned_of(&data_args::rdat, v); }
data_args owned_args(const std::shared_ptr<std::vector<double>>& v) { return owned_of(&data_args::ddat, v); }
data_args owned_args(const std::shared_ptr<std::vector<std::int32_t>>& v) { return owned_of(&data_args::idat, v); }
data_args owned_args(const std::shared_ptr<std::vector<std::int64_t>>& v) { return owned_of(&data_args::qdat, v); }
data_args owned_logical_args(const std::shared_ptr<std::vector<hv_logical>>& v) { return owned_of(&data_args::ldat, v); }
data_args owned_args(const std::shared_ptr<std::vector<char>>& v) { return owned_of(&data_args::cdat, v); }
data_args owned_args(const std::shared_ptr<std::vector<str>>& v) { return owned_of(&data_args::strdat, v); }

// Attaches data to a container, replacing what it held. Exactly one of `index` and `data_dim` must
// be given, and whichever it is, the container ends up with both an index and dimensions.
// Character data described by `data_dim` also need `c_len`, since their dimensions count strings,
// not characters.
void set_data(data_container& in_data, const data_args& data, std::optional<bool> should_release,
              const std::vector<std::int64_t>* data_dim, indexer* index, std::optional<std::int32_t> c_len) {
  const bool cdat = data.cdat.has_value();
  // 1.
  if (cdat && data_dim != nullptr && !c_len) misuse("Character data needs character length as additional input");
  // 2.
  if (in_data.index != nullptr || in_data.data_dim) data_container_destroy(in_data);
  // 3.
  if (should_release) in_data.should_release = *should_release;
  // 4.
  if (index != nullptr && data_dim != nullptr) misuse("index and data_dim mutally exclusive");
  if (index != nullptr) {
    // 5.
    indexer_retain(in_data.index, index);
    std::vector<std::int64_t> dd;
    if (cdat) {
      // For characters the index's first dimension is the string length and is left out of the
      // data dimensions. An index of 12 x 3 gives `c_len` 12 and dimensions {3}.
      for (std::int32_t d = 2; d <= index->ndim; ++d) dd.push_back(index->sub(d).dim_size);
      in_data.c_len = index->ndim >= 1 ? static_cast<std::int32_t>(index->sub(1).dim_size) : 0;
    } else {
      for (std::int32_t d = 1; d <= index->ndim; ++d) dd.push_back(index->sub(d).dim_size);
    }
    in_data.data_dim = std::move(dd);
  } else if (data_dim != nullptr) {
    // 6.
    in_data.data_dim = *data_dim;
    // The reverse of the split above: `c_len` 8 with dimensions {3} gives index extents {8, 3}.
    std::vector<std::int64_t> ext;
    if (cdat) {
      in_data.c_len = *c_len;
      ext.push_back(*c_len);
    }
    ext.insert(ext.end(), data_dim->begin(), data_dim->end());
    // Starts of one, with counts equal to the extents, make the section the whole array.
    const std::vector<std::int64_t> ones(ext.size(), 1);
    indexer* fresh = nullptr;
    indexer_init(fresh, ext, ones, ext);
    in_data.index = fresh;  // the container holds the one reference
  } else {
    // 7.
    misuse("Need either index or data_dim");
  }
  // 8.
  if (in_data.thisdata != ' ') misuse("Multiple Data not allowed");
  // 9.
  if (data.rdat) {
    // The first view present wins in this order, so a `data_args` with several views attaches only
    // one of them. With none, the type becomes 'v': dimensions and index but no values.
    in_data.r_dat = *data.rdat;
    in_data.thisdata = 'r';
  } else if (data.ddat) {
    in_data.d_dat = *data.ddat;
    in_data.thisdata = 'd';
  } else if (data.idat) {
    in_data.i_dat = *data.idat;
    in_data.thisdata = 'i';
  } else if (data.qdat) {
    in_data.q_dat = *data.qdat;
    in_data.thisdata = 'q';
  } else if (data.ldat) {
    in_data.l_dat = *data.ldat;
    in_data.thisdata = 'l';
  } else if (cdat) {
    // The view covers the caller's whole character storage (the strings
    // one after another); the index picks the section's strings from it.
    array_view<char> v = *data.cdat;
    in_data.c_dat = v;
    in_data.thisdata = 'c';
  } else if (data.strdat) {
    in_data.str_dat = *data.strdat;
    in_data.thisdata = 's';
  } else {
    in_data.thisdata = 'v';
  }
  // Ownership is taken only if the container is to release the data. Otherwise the caller must
  // keep the storage alive for as long as the container's views are used.
  if (in_data.thisdata != 'v' && in_data.should_release) in_data.owned = data.owner;
}

// Returns the container to the state `set_data` accepts, with type ' ' and neither index nor
// dimensions. The views are cleared along with the owner so that none is left on freed storage.
// `should_release`, `c_len` and the counts keep their values.
void data_container_destroy(data_container& dat) {
  dat.owned.reset();  // frees the array when the container owns it
  dat.r_dat = {};
  dat.d_dat = {};
  dat.i_dat = {};
  dat.q_dat = {};
  dat.l_dat = {};
  dat.c_dat = {};
  dat.str_dat = {};
  indexer_release(dat.index);
  dat.data_dim.reset();
  dat.thisdata = ' ';
}

namespace {

// The count of non-zero values (stopping at `enough` for the numeric types)
// and the share of zeros it gives.
void count_data(data_container& in_data, std::int64_t enough) {
  switch (in_data.thisdata) {
    // The const view is rebuilt from base, extent and stride; leaving out the stride would count
    // the wrong elements of a view that is not contiguous.
    case 'r': compute_sparsity_r(array_view<const float>(in_data.r_dat.base, in_data.r_dat.extent, in_data.r_dat.stride),
                                 in_data.index, in_data.nnon_zero, enough);
      break;
    case 'i':
      compute_sparsity_i(
          array_view<const std::int32_t>(in_data.i_dat.base, in_data.i_dat.extent, in_data.i_dat.stride),
          in_data.index, in_data.nnon_zero, enough);
      break;
    case 'd':
      compute_sparsity_d(array_view<const double>(in_data.d_dat.base, in_data.d_dat.extent, in_data.d_dat.stride),
                         in_data.index, in_data.nnon_zero, enough);
      break;
    case 'q':
      compute_sparsity_q(
          array_view<const std::int64_t>(in_data.q_dat.base, in_data.q_dat.extent, in_data.q_dat.stride),
          in_data.index, in_data.nnon_zero, enough);
      break;
    case 'l':
      compute_sparsity_l(array_view<const hv_logical>(in_data.l_dat.base, in_data.l_dat.extent, in_data.l_dat.stride),
                         in_data.index, in_data.nnon_zero, enough);
      break;
    case 'c':
      // Characters and strings take no limit, so their count is complete even when `enough` is
      // small.
      compute_sparsity_c(array_view<const char>(in_data.c_dat.base, in_data.c_dat.extent, in_data.c_dat.stride),
                         in_data.index, in_data.nnon_zero);
      if (in_data.index != nullptr && in_data.index->ndim >= 1) {
        in_data.c_len = static_cast<std::int32_t>(in_data.index->sub(1).dim_size);
      }
      break;
    case 's': {
      std::int32_t max_len = 0;
      compute_sparsity_s(array_view<const str>(in_data.str_dat.base, in_data.str_dat.extent, in_data.str_dat.stride),
                         in_data.index, in_data.nnon_zero, max_len);
      // Strings have no fixed length in the index, so the length reported by the count is kept
      // instead.
      in_data.c_len = max_len;
      break;
    }
    default: break;  // 'v' and empty: nothing counted
  }
  // Without dimensions the data count as one value. With 12 values of which 3 are non-zero, the
  // share of zeros is 1 - 3/12 = 0.75; an empty array gets 0, which avoids dividing by zero.
  const std::int64_t n = in_data.data_dim ? product(*in_data.data_dim) : 1;
  if (n == 0) {
    in_data.sparsity = 0.0f;
  } else {
    in_data.sparsity = 1.0f - static_cast<float>(in_data.nnon_zero) / static_cast<float>(n);
  }
}

}  // namespace

// The limit is out of reach, so the count is complete and the share exact up to float rounding.
void compute_data_sparsity(data_container& in_data) { count_data(in_data, INT64_MAX); }

// Answers whether the share of zeros is above `max_fraction`, counting no further than needed.
// `nnon_zero` and `sparsity` may therefore come from a partial count afterwards;
// `compute_data_sparsity` gives the full figures.
bool data_is_sparse(data_container& in_data, float max_fraction) {
  const std::int64_t n = in_data.data_dim ? product(*in_data.data_dim) : 1;
  // The least count of non-zero values whose share of zeros, as the count
  // gives it, is not above max_fraction: from that count on the data are
  // not sparse, whatever the rest holds (the share falls as the count rises).
  auto full_from = [&](std::int64_t k) {
    // This must stay the same float expression as in `count_data`. With different rounding, a
    // count stopped at `enough` could still give a share above the limit and turn the answer
    // round.
    return 1.0f - static_cast<float>(k) / static_cast<float>(n) <= max_fraction;
  };
  std::int64_t enough = INT64_MAX;
  // If even a count of n does not bring the share down to the limit, as with a negative
  // `max_fraction`, no early stop is possible and everything is counted.
  if (n > 0 && full_from(n)) {
    // `full_from(hi)` holds throughout, and the search ends on the smallest such count. For n = 8
    // and a limit of 0.5 it tries 4, 2 and 3 and ends at 4, since 1 - 4/8 is not above 0.5.
    std::int64_t lo = 0, hi = n;
    while (lo < hi) {
      const std::int64_t mid = lo + (hi - lo) / 2;
      if (full_from(mid)) hi = mid;
      else lo = mid + 1;
    }
    enough = lo;
  }
  count_data(in_data, enough);
  return in_data.sparsity > max_fraction;
}

namespace {

// The section of a numeric view, in walk order, into a new owned array.
template <class T>
std::shared_ptr<std::vector<T>> copy_section(const array_view<T>& src, indexer* index, std::int64_t n) {
  auto out = make_owned<T>(n);
  std::int64_t k = 0;
  if (index != nullptr) {
    for_each_run(*index, [&](std::int64_t first, std::int64_t cnt) {
      // The whole run is checked against the view before its first element is read. The `k < n`
      // test below guards the other side, in case the index walks more elements than the
      // dimensions allow for.
      if (!src.covers(first, cnt)) walk_outside_array("copy_data_if_possible");
      for (std::int64_t j = 0; j < cnt && k < n; ++j) (*out)[static_cast<std::size_t>(k++)] = src(first + j);
    });
    // Puts the source's index back to its start, so that a later walk does not begin where this
    // one ended.
    indexer_restart(index);
  }
  return out;
}

}  // namespace

// Makes `dataout` own a contiguous copy of the section that `datain` describes. Only the
// dimensions are handed on, so `set_data` builds a new index over the packed copy; the source's
// index, with its starts and maps, would no longer fit.
void copy_data_if_possible(data_container& datain, data_container& dataout) {
  std::int64_t n = datain.data_dim ? product(*datain.data_dim) : 1;
  if (n < 0) n = 0;
  const std::vector<std::int64_t> dd = datain.data_dim ? *datain.data_dim : std::vector<std::int64_t>{};
  switch (datain.thisdata) {
    case 'r': set_data(dataout, owned_args(copy_section(datain.r_dat, datain.index, n)), true, &dd); break;
    case 'd': set_data(dataout, owned_args(copy_section(datain.d_dat, datain.index, n)), true, &dd); break;
    case 'i': set_data(dataout, owned_args(copy_section(datain.i_dat, datain.index, n)), true, &dd); break;
    case 'q': set_data(dataout, owned_args(copy_section(datain.q_dat, datain.index, n)), true, &dd); break;
    case 'l': set_data(dataout, owned_logical_args(copy_section(datain.l_dat, datain.index, n)), true, &dd); break;
    case 's': set_data(dataout, owned_args(copy_section(datain.str_dat, datain.index, n)), true, &dd); break;
    case 'c': {
      const std::int64_t clen = datain.c_len;
      // Room for n strings of equal length, blank from the start. Each string is copied whole to
      // the next free place, so 3 strings of 12 take up 36 characters.
      auto out = make_owned<char>(n * clen, ' ');
      std::int64_t k = 0;
      if (datain.index != nullptr) {
        for_each_string(*datain.index, [&](std::int64_t first) {
          if (!datain.c_dat.covers(first, clen)) walk_outside_array("copy_data_if_possible");
          for (std::int64_t j = 0; j < clen && k < n * clen; ++j) (*out)[static_cast<std::size_t>(k++)] = datain.c_dat(first + j);
        });
        indexer_restart(datain.index);
      }
      set_data(dataout, owned_args(out), true, &dd, nullptr, datain.c_len);
      break;
    }
    // Returns before the sparsity step, leaving `dataout` as it was.
    default: return;  // 'v' or empty: nothing attached
  }
  // Counted afresh on the copy, as the source's own figures may stem from a count that stopped
  // early.
  compute_data_sparsity(dataout);
  // For strings the count has just set `c_len` to the longest length it found; the source's value
  // is put back over it.
  if (datain.thisdata == 'c' || datain.thisdata == 's') dataout.c_len = datain.c_len;
}

// Views `cdim` strings of `clen` characters as one run, without copying. A null pointer or a zero
// size gives an empty view, so an earlier view in `c_pointer` does not survive.
void char_array_to_pointer(char* cdat, std::int32_t clen, std::int64_t cdim, array_view<char>& c_pointer) {
  if (clen == 0 || cdim == 0 || cdat == nullptr) {
    c_pointer = {};
    return;
  }
  c_pointer = array_view<char>(cdat, static_cast<std::int64_t>(clen) * cdim);
}

// Gives one view per string, valid only while `cdat` lives. With `clen` 12 the third string starts
// at offset 24. Views have the full length, so trailing blanks are included, and the list is
// cleared first so that empty input leaves it empty.
void char_vec_to_chlen_pointer(char* cdat, std::int32_t clen, std::int64_t cdim,
                               std::vector<std::string_view>& c_pointer) {
  c_pointer.clear();
  if (clen == 0 || cdim == 0 || cdat == nullptr) return;
  for (std::int64_t i = 0; i < cdim; ++i) c_pointer.emplace_back(cdat + i * clen, static_cast<std::size_t>(clen));
}

}  // namespace hv
