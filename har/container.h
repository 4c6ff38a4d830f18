// The data container of one sub-header: the memory type of its values, a
// view onto the caller's (or its own) one-dimensional array, the shape of
// the header's data, the shared indexer that walks the array, and the
// count of non-zero values with the fraction of zeros. A container never
// copies the caller's data; it frees only arrays it was told it owns.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "core/str.h"
#include "har/array_view.h"
#include "har/indexer.h"

namespace hv {

struct data_container {
  char thisdata = ' ';          // 'r','d','i','q','l','c','s','v', blank when empty
  bool should_release = false;  // the container owns its array
  array_view<float> r_dat;
  array_view<double> d_dat;
  array_view<std::int32_t> i_dat;
  array_view<std::int64_t> q_dat;
  array_view<hv_logical> l_dat;
  array_view<char> c_dat;  // strings one after another, c_len characters each
  array_view<str> str_dat;
  std::optional<std::vector<std::int64_t>> data_dim;  // shape, in the indexer's loop order
  std::int32_t c_len = 0;
  indexer* index = nullptr;
  std::int64_t nnon_zero = 0;
  float sparsity = 0.0f;
  std::shared_ptr<void> owned;  // the storage of an owned array

  data_container() = default;
  data_container(const data_container&) = delete;
  data_container& operator=(const data_container&) = delete;
  ~data_container();
};

// The data arguments of set_data: the first one present is attached, in
// the order r, d, i, q, l, c, s. `owner` keeps the storage of an array that
// the container is to own (with should_release true).
struct data_args {
  std::optional<array_view<float>> rdat;
  std::optional<array_view<double>> ddat;
  std::optional<array_view<std::int32_t>> idat;
  std::optional<array_view<std::int64_t>> qdat;
  std::optional<array_view<hv_logical>> ldat;
  std::optional<array_view<char>> cdat;
  std::optional<array_view<str>> strdat;
  std::shared_ptr<void> owner;
  bool has_any() const { return rdat || ddat || idat || qdat || ldat || cdat || strdat; }
};

// An owned array of n elements and the args that attach it.
template <class T>
std::shared_ptr<std::vector<T>> make_owned(std::int64_t n, const T& fill = T()) {
  return std::make_shared<std::vector<T>>(static_cast<std::size_t>(n < 0 ? 0 : n), fill);
}
data_args owned_args(const std::shared_ptr<std::vector<float>>& v);
data_args owned_args(const std::shared_ptr<std::vector<double>>& v);
data_args owned_args(const std::shared_ptr<std::vector<std::int32_t>>& v);
data_args owned_args(const std::shared_ptr<std::vector<std::int64_t>>& v);
// Logicals are 4-byte integers in memory: their owned array has its own name.
data_args owned_logical_args(const std::shared_ptr<std::vector<hv_logical>>& v);
data_args owned_args(const std::shared_ptr<std::vector<char>>& v);
data_args owned_args(const std::shared_ptr<std::vector<str>>& v);

// Fills `in_data` (the constructor); stops the run on misuse (routine
// "set_header_data", prog_err_id).
void set_data(data_container& in_data, const data_args& data, std::optional<bool> should_release = std::nullopt,
              const std::vector<std::int64_t>* data_dim = nullptr, indexer* index = nullptr,
              std::optional<std::int32_t> c_len = std::nullopt);
// Empties the container (frees an owned array).
void data_container_destroy(data_container& dat);
// nnon_zero, sparsity and, for 'c' and 's', c_len.
void compute_data_sparsity(data_container& in_data);
// Whether the data are stored sparse: their share of zeros (sparsity) is
// above max_fraction. Numeric data are counted only until the non-zero
// values seen rule that out; nnon_zero and sparsity are then those of the
// values counted (exact whenever the answer is sparse).
bool data_is_sparse(data_container& in_data, float max_fraction);
// `dataout` becomes an owning copy of the section of `datain`.
void copy_data_if_possible(data_container& datain, data_container& dataout);
// A character view of clen x cdim characters over `cdat`; empty when either is 0.
void char_array_to_pointer(char* cdat, std::int32_t clen, std::int64_t cdim, array_view<char>& c_pointer);
// The reverse view: cdim strings of clen characters over `cdat`.
void char_vec_to_chlen_pointer(char* cdat, std::int32_t clen, std::int64_t cdim,
                               std::vector<std::string_view>& c_pointer);

}  // namespace hv
