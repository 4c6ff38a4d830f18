// Test support for runs of the trevo12 fixture: the values formula 20
// gives IRIO4D from the fixture's FLOW, formula 20 itself and the start of
// the first pass in a child, a unit opened on a Header Array file, and one
// header of such a file read back through the Header Array reader.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "har/metadata.h"

namespace hv::trevo12test {

// IRIO4D(ind, src, dst, com) = FLOW(src + 2(ind-1), com + 2(dst-1)) with
// the fixture's FLOW(i, j) = i + 4(j-1), the first index fastest; with
// `only_com` > 0 only that element of COM, zero elsewhere.
std::vector<float> irio4d_reference(std::int32_t only_com = 0);

// A new unit, described as `unit_name`, opened on the Header Array file
// at `path` with `status` ("old" or "new"); aborts when the file cannot be
// opened.
std::int32_t open_har(const std::string& path, const char* status, const char* unit_name);

// In the child, after the mappings: formula 20, IRIO4D from FLOW through
// the four mappings, over the elements it reaches (the rest as they were).
void formula20();

// In the child, before the statements of the first calculation: every
// group to be done, the WRITE file (the second file) open new on the
// write channel and the first pass on. The caller closes the channel.
void start_first_pass();

// In the child, after the sets are built: the first pass of the first
// calculation statement by statement, as the statement pass takes them
// (SUBSETs, mappings, READ, WRITE and DISPLAY statements, formula 20 by
// hand), with the echo on; the WRITE file is closed afterwards.
void statement_pass();

// One header of the Header Array file at `path`: its information as the
// header's records give it, and every element (first index fastest) read
// as reals, or as integers when `integers`; `values` (and `ints`) stay
// empty when the file cannot be opened.
struct HeaderRead {
  tphabasicinfo basic;
  tphasetandeltinfo se;
  std::vector<float> values;
  std::vector<std::int32_t> ints;
  std::vector<std::int64_t> dims;
  std::string lname;
};
HeaderRead read_header(const std::string& path, const std::string& header, bool integers = false);

}  // namespace hv::trevo12test
