// The write type of a result file and its plain records: name records and
// the record chains of strings, letters, integers and reals.
#include "run/result_records.h"

#include <algorithm>
#include <vector>

#include "core/errors.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "har/blocked_1d.h"
#include "har/data_put.h"
#include "sys/fileio.h"
#include "sys/platform_params.h"

namespace hv {
namespace {

std::int32_t limit(std::string_view key, std::int32_t mrecl, std::string& errmes) {
  if (mrecl > 0) return mrecl;
  std::int32_t v = 0;
  hvbnf1(key, v, errmes);
  return v;
}

}  // namespace

bool result_form_4b(std::string_view routine, std::string_view writetype, std::string& errmes) {
  const std::string_view wt = writetype.substr(0, std::min<std::size_t>(2, writetype.size()));
  if (wt == "4b") return true;
  if (wt == "ha") return false;
  stop_as(routine, errmes, "E-Unexpected WriteType:" + std::string(writetype), prog_err_id);
}

void write_name_record(std::string_view routine, std::int32_t unit, std::string_view name, std::string& errmes) {
  const int ios = fio::write_record(unit, tf_fit(name, 4));
  if (ios != 0) {
    hvwerr(unit, ios, errmes);
    error_stop(routine, errmes, write_err_id, ios, unit);
  }
}

void write_string_chain(std::int32_t unit, std::span<const std::string> strings, std::int32_t n, std::int32_t len,
                        std::string& errmes, std::int32_t mrecl) {
  n = std::max(n, 0);
  const auto l = static_cast<std::size_t>(std::max(len, 1));
  std::vector<char> flat(static_cast<std::size_t>(std::max(n, 1)) * l, ' ');
  for (std::int32_t k = 0; k < n && static_cast<std::size_t>(k) < strings.size(); ++k) {
    const std::string& s = strings[static_cast<std::size_t>(k)];
    std::copy_n(s.begin(), std::min(s.size(), l), flat.begin() + static_cast<std::ptrdiff_t>(k * l));
  }
  const std::int32_t dim = std::max(n, 1);
  wr1c1b(unit, dim, array_view<const char>(flat), static_cast<std::int32_t>(l), 1, n, limit("mmrlch", mrecl, errmes),
         kChainFill, errmes);
}

void write_letter_chain(std::int32_t unit, std::span<const char> letters, std::int32_t n, std::string& errmes,
                        std::int32_t mrecl) {
  n = std::max(n, 0);
  std::vector<char> flat(static_cast<std::size_t>(std::max(n, 1)), ' ');
  for (std::int32_t k = 0; k < n && static_cast<std::size_t>(k) < letters.size(); ++k)
    flat[static_cast<std::size_t>(k)] = letters[static_cast<std::size_t>(k)];
  wr1c1b(unit, std::max(n, 1), array_view<const char>(flat), 1, 1, n, limit("mmrlch", mrecl, errmes), kChainFill,
         errmes);
}

void write_int_chain(std::int32_t unit, std::span<const std::int32_t> values, std::int32_t n, std::string& errmes,
                     std::int32_t mrecl) {
  n = std::max(n, 0);
  std::vector<std::int32_t> v(static_cast<std::size_t>(std::max(n, 1)), 0);
  std::copy_n(values.begin(), std::min<std::size_t>(values.size(), static_cast<std::size_t>(n)), v.begin());
  wr1i1b(unit, std::max(n, 1), array_view<const std::int32_t>(v), 1, n, limit("mmrli", mrecl, errmes), kChainFill,
         errmes);
}

void write_real_chain(std::int32_t unit, std::span<const float> values, std::int32_t n, std::string& errmes,
                      std::int32_t mrecl) {
  n = std::max(n, 0);
  std::vector<float> v(static_cast<std::size_t>(std::max(n, 1)), 0.0f);
  std::copy_n(values.begin(), std::min<std::size_t>(values.size(), static_cast<std::size_t>(n)), v.begin());
  wr1r1b(unit, std::max(n, 1), array_view<const float>(v), 1, n, limit("mmrlr", mrecl, errmes), kChainFill, errmes);
}

void put_string_header(std::int32_t unit, std::string_view header, std::span<const std::string> strings,
                       std::int32_t n, std::int32_t len, std::string_view lname, std::string& errmes) {
  n = std::max(n, 0);
  const auto l = static_cast<std::size_t>(std::max(len, 1));
  std::vector<std::string> v(static_cast<std::size_t>(std::max(n, 1)), std::string(l, ' '));
  for (std::int32_t k = 0; k < n && static_cast<std::size_t>(k) < strings.size(); ++k)
    v[static_cast<std::size_t>(k)] = tf_fit(strings[static_cast<std::size_t>(k)], l);
  putcv(unit, header, v, static_cast<std::int32_t>(v.size()), 1, n, static_cast<std::int32_t>(l), tf_fit(lname, 70),
        errmes);
}

void put_letter_header(std::int32_t unit, std::string_view header, std::span<const char> letters, std::int32_t n,
                       std::string_view lname, std::string& errmes) {
  n = std::max(n, 0);
  std::vector<std::string> v(static_cast<std::size_t>(std::max(n, 1)), " ");
  for (std::int32_t k = 0; k < n && static_cast<std::size_t>(k) < letters.size(); ++k)
    v[static_cast<std::size_t>(k)][0] = letters[static_cast<std::size_t>(k)];
  putcv(unit, header, v, static_cast<std::int32_t>(v.size()), 1, n, 1, tf_fit(lname, 70), errmes);
}

void put_int_header(std::int32_t unit, std::string_view header, std::span<const std::int32_t> values,
                    std::int32_t n, std::string_view lname, std::string& errmes) {
  n = std::max(n, 0);
  std::vector<std::int32_t> v(static_cast<std::size_t>(std::max(n, 1)), 0);
  std::copy_n(values.begin(), std::min<std::size_t>(values.size(), static_cast<std::size_t>(n)), v.begin());
  putiv(unit, header, v, static_cast<std::int32_t>(v.size()), 1, n, 1, tf_fit(lname, 70), errmes);
}

}  // namespace hv
