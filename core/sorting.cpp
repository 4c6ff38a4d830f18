// Sorting with an order array, ranking, integer search, sums and products of
// integer arrays, and block copies of seven-dimensional real arrays.
#include "core/sorting.h"

#include <utility>
#include <vector>

#include "core/callstack.h"
#include "core/errors.h"
#include "core/stop.h"
#include "core/textfield.h"

namespace hv {

namespace {

constexpr char kHvrank[] = "HVRANK";
constexpr char kIntprod[] = "INTPROD";
constexpr char kHveqar[] = "HVEQAR";
constexpr char kHveqardbl[] = "HVEQARDBL";

// Ranges of at most this many elements are sorted by exchange.
constexpr std::int32_t max_simple_sort_size = 6;

// Both spans are views of the caller's arrays, so the sort happens in place and each must hold at
// least the sorted count of elements, which is not checked here.
template <class T>
class Sorter {
 public:
  Sorter(std::span<T> list, std::span<std::int32_t> order) : list_(list), order_(order) {}

  // Element k (1-based).
  T& at(std::int32_t k) { return list_[static_cast<std::size_t>(k - 1)]; }

  // Elements change place only through this swap, which treats both arrays alike; that keeps
  // order(k) beside the value it belongs to.
  void exchange(std::int32_t a, std::int32_t b) {
    std::swap(list_[static_cast<std::size_t>(a - 1)], list_[static_cast<std::size_t>(b - 1)]);
    std::swap(order_[static_cast<std::size_t>(a - 1)], order_[static_cast<std::size_t>(b - 1)]);
  }

  // After pass i, element i is the smallest of i..right. Equal keys are not swapped with each
  // other, yet a swap with a smaller key can carry one past another. A range with left >= right is
  // left alone.
  void interchange_sort(std::int32_t left, std::int32_t right) {
    for (std::int32_t i = left; i < right; ++i) {
      for (std::int32_t j = i + 1; j <= right; ++j) {
        if (at(i) > at(j)) exchange(i, j);
      }
    }
  }

  // The partition sort of list(left..right). The two parts of a partition
  // are disjoint, so the order in which they are sorted does not change the
  // result; a work stack replaces the recursion.
  void quick_sort(std::int32_t left0, std::int32_t right0) {
    std::vector<std::pair<std::int32_t, std::int32_t>> work{{left0, right0}};
    while (!work.empty()) {
      const auto [left, right] = work.back();
      work.pop_back();
      // Six elements, say 1..6, give 6 < 7 and go to the exchange sort; seven, 1..7, are
      // partitioned.
      if (right < left + max_simple_sort_size) {
        interchange_sort(left, right);
        continue;
      }
      // A copy, not a reference, because the exchanges below may move the middle element.
      const T reference = at((left + right) / 2);
      std::int32_t i = left - 1;
      std::int32_t j = right + 1;
      // Both scans stop on keys equal to the reference, so ties are exchanged as well. At the end
      // left..j holds keys <= reference and i..right keys >= reference.
      while (true) {
        // The bounds only matter for keys that do not compare (NaN).
        do {
          ++i;
        } while (i < right && !(at(i) >= reference));
        do {
          --j;
        } while (j > left && !(at(j) <= reference));
        if (i < j) {
          exchange(i, j);
        } else {
          // The scans met on one element, which stays in the left part; without this step both
          // parts would contain it. For the keys 1..7 they meet at 4, giving the parts 1..4 and
          // 5..7.
          if (i == j) ++i;
          break;
        }
      }
      // A part as long as the range itself would come back from the stack unchanged and the loop
      // would not end.
      if (j >= right || i <= left) {
        // No progress: only possible with keys that do not compare.
        interchange_sort(left, right);
        continue;
      }
      // Parts of one element are already sorted and are not stacked. The left part goes on last
      // and is therefore taken first.
      if (i < right) work.emplace_back(i, right);
      if (left < j) work.emplace_back(left, j);
    }
  }

 private:
  std::span<T> list_;
  std::span<std::int32_t> order_;
};

template <class T>
void sort_with_order(std::int32_t n, bool rankdown, std::span<T> list, std::span<std::int32_t> order) {
  // The sort moves these numbers along with the values, so they must start as 1..n for order to
  // name the original positions.
  for (std::int32_t i = 1; i <= n; ++i) order[static_cast<std::size_t>(i - 1)] = i;
  if (n <= 0) return;
  Sorter<T> sorter(list, order);
  sorter.quick_sort(1, n);
  // Descending is the ascending result mirrored, so ties are reversed too: 2, 2, 1 sorts up with
  // order 3, 2, 1 and ends with order 1, 2, 3. The middle element of an odd n stays where it is.
  if (rankdown) {
    for (std::int32_t i = 1; i <= n / 2; ++i) sorter.exchange(i, n + 1 - i);
  }
}

// The 21 coded checks of a block copy; a failed check ends the run.
void check_block(const Dims7& d, const Dims7& s, const Dims7& n, std::string& errmes, std::string_view caller) {
  // The last number of a code is 100 for starts, 200 for counts or 300 for ends, plus 10 times the
  // dimension: 250 is the count of dimension 5.
  static constexpr const char* kStart[7] = {"E 1 110", "E 1 120", "E 1 130", "E 1 140",
                                            "E 1 150", "E 1 160", "E 1 170"};
  static constexpr const char* kCount[7] = {"E 1 210", "E 1 220", "E 1 230", "E 1 240",
                                            "E 1 250", "E 1 260", "E 1 270"};
  static constexpr const char* kEnd[7] = {"E 1 310", "E 1 320", "E 1 330", "E 1 340",
                                          "E 1 350", "E 1 360", "E 1 370"};
  auto check = [&](std::int32_t a, std::int32_t b, const char* code) {
    tstlei(a, b, code, errmes);
    if (!errmes.empty() && errmes[0] == 'E') error_stop(caller, errmes, user_err_id);
  };
  for (int k = 0; k < 7; ++k) check(1, s[static_cast<std::size_t>(k)], kStart[k]);
  for (int k = 0; k < 7; ++k) check(0, n[static_cast<std::size_t>(k)], kCount[k]);
  // With a count of 0 the last index is start - 1, so a start one past the extent passes: 3 + 0 -
  // 1 = 2 is within an extent of 2.
  for (int k = 0; k < 7; ++k) {
    const auto q = static_cast<std::size_t>(k);
    check(s[q] + n[q] - 1, d[q], kEnd[k]);
  }
}

template <class T>
void copy_block(const Dims7& d, std::span<const T> arr1, std::span<T> arr2, const Dims7& s, const Dims7& n) {
  // The loop below copies a line before it looks at the counts of dimensions 2 to 7, so an empty
  // block has to leave here.
  for (std::int32_t k : n) {
    if (k == 0) return;
  }
  // Strides of the dimensions, first index fastest.
  std::array<std::int64_t, 7> stride{};
  // Extents 3, 4, 2, 1, 1, 1, 2 give the strides 1, 3, 12, 24, 24, 24, 24.
  std::int64_t st = 1;
  for (std::size_t k = 0; k < 7; ++k) {
    stride[k] = st;
    st *= d[k];
  }
  std::array<std::int32_t, 7> idx{};  // offsets within the block
  while (true) {
    // Offset of the first element of the current line along dimension 1. With those strides and
    // starts 2, 2, 1, 1, 1, 1, 2 the first line begins at 3 + 24 + 1 = 28.
    std::int64_t base = 0;
    for (std::size_t k = 1; k < 7; ++k) base += static_cast<std::int64_t>(s[k] - 1 + idx[k]) * stride[k];
    base += s[0] - 1;
    for (std::int32_t i = 0; i < n[0]; ++i) {
      const auto p = static_cast<std::size_t>(base + i);
      arr2[p] = arr1[p];
    }
    // Counts up like an odometer: an index that reaches its count returns to 0 and carries into
    // the next dimension. A carry out of the seventh means every line has been copied.
    std::size_t k = 1;
    while (k < 7) {
      if (++idx[k] < n[k]) break;
      idx[k] = 0;
      ++k;
    }
    if (k == 7) return;
  }
}

}  // namespace

void hvqsort(std::int32_t numbertosort, bool rankdown, std::span<float> list, std::span<std::int32_t> order) {
  sort_with_order(numbertosort, rankdown, list, order);
}

void hvqsorti8(std::int32_t numbertosort, bool rankdown, std::span<std::int64_t> list,
               std::span<std::int32_t> order) {
  sort_with_order(numbertosort, rankdown, list, order);
}

void hvrank(std::int32_t numbertorank, bool rankdown, std::span<const float> rankingvalues,
            std::span<float> rankedvalues, std::span<std::int32_t> rankedorder2origorder, std::string& /*errmes*/) {
  CallName cn(kHvrank);
  // Sorting a copy keeps rankingvalues unchanged; both output spans need room for numbertorank
  // elements.
  for (std::int32_t i = 0; i < numbertorank; ++i) {
    rankedvalues[static_cast<std::size_t>(i)] = rankingvalues[static_cast<std::size_t>(i)];
  }
  hvqsort(numbertorank, rankdown, rankedvalues, rankedorder2origorder);
}

void iarfd(std::int32_t value, std::int32_t dim, std::span<const std::int32_t> iarray, std::int32_t stpos,
           std::int32_t number, bool& found, std::int32_t& pos, std::string& errmes) {
  // Computed in 8 bytes so that stpos + number cannot overflow before the comparison.
  if (static_cast<std::int64_t>(dim) < static_cast<std::int64_t>(stpos) + number - 1) {
    tf_set_message(errmes, "E-END too large");
    error_stop("IARFD", "E-END too large", prog_err_id);
    return;
  }
  found = false;
  pos = 0;
  // A start below 1 is the caller's error: positions before the array are
  // not looked at.
  for (std::int32_t k = stpos < 1 ? 1 : stpos; k <= stpos + number - 1; ++k) {
    // dim is the caller's word for the size; the search also ends at the true end of the span.
    if (static_cast<std::size_t>(k) > iarray.size()) break;
    if (iarray[static_cast<std::size_t>(k - 1)] == value) {
      found = true;
      // Counted from the start of iarray, not from stpos.
      pos = k;
      return;
    }
  }
}

void inttot(std::int32_t /*dimarr*/, std::int32_t n, std::span<const std::int32_t> intarr, std::int32_t& total,
            std::string& errmes) {
  // Set before the check, so a negative n returns with a total of 0.
  total = 0;
  tstlei(0, n, "E 1 110", errmes);
  if (!errmes.empty() && errmes[0] == 'E') {
    peret("INTTOT");
    return;
  }
  // Unsigned arithmetic wraps where signed overflow would be undefined: 2147483647 + 1 comes out
  // as -2147483648.
  std::uint32_t sum = 0;
  for (std::int32_t i = 0; i < n; ++i) sum += static_cast<std::uint32_t>(intarr[static_cast<std::size_t>(i)]);
  total = static_cast<std::int32_t>(sum);
}

void intprod(std::int32_t numint, std::span<const std::int32_t> intarray, std::int32_t& intproduct,
             std::string& /*errmes*/) {
  CallName cn(kIntprod);
  // 1 is the empty product, which remains when numint is 0 or negative. Unsigned factors wrap
  // modulo 2^32 and still give the right sign: -3 * 4 * 5 is -60.
  std::uint32_t prod = 1;
  for (std::int32_t i = 0; i < numint; ++i) prod *= static_cast<std::uint32_t>(intarray[static_cast<std::size_t>(i)]);
  intproduct = static_cast<std::int32_t>(prod);
}

void hveqar(const Dims7& d, std::span<const float> arr1, std::span<float> arr2, const Dims7& s, const Dims7& n,
            std::string& errmes) {
  CallName cn(kHveqar);
  // Has to come before the copy, which indexes both spans without any test of its own. That the
  // spans hold the product of the extents is left to the caller.
  check_block(d, s, n, errmes, "HVEQAR");
  copy_block(d, arr1, arr2, s, n);
}

void hveqardbl(const Dims7& d, std::span<const double> arr1, std::span<double> arr2, const Dims7& s,
               const Dims7& n, std::string& errmes) {
  CallName cn(kHveqardbl);
  check_block(d, s, n, errmes, "HVEQARDBL");
  copy_block(d, arr1, arr2, s, n);
}

}  // namespace hv
