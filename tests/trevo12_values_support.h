// Test support for runs of the trevo12 fixture: the values formula 20
// gives IRIO4D from the fixture's FLOW, and one real header of a Header
// Array file read back through the Header Array reader.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hv::trevo12test {

// IRIO4D(ind, src, dst, com) = FLOW(src + 2(ind-1), com + 2(dst-1)) with
// the fixture's FLOW(i, j) = i + 4(j-1), the first index fastest; with
// `only_com` > 0 only that element of COM, zero elsewhere.
std::vector<float> irio4d_reference(std::int32_t only_com = 0);

// The real values of `header` in the Header Array file at `path` (every
// element, first index fastest) and its long name; an empty list when the
// file cannot be opened.
struct RealHeader {
  std::vector<float> values;
  std::vector<std::int64_t> dims;
  std::string lname;
};
RealHeader read_real_header(const std::string& path, const std::string& header);

}  // namespace hv::trevo12test
