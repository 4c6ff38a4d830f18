// Small storage modules and their allocators: the in-memory Command file
// (`hvcm`, cmf/hvcm.h), whose loaded lines `hvalcmfl` obtains and whose
// statement store `hvalcm` prepares ("p") or re-creates ("d"). A request for
// an array still held, or one the memory cannot meet, stops the run with
// alloc_err_id and status 5014; a release of an array not held with
// dealloc_err_id and status 1; the message is the caller's `errmes`.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hv {

// Releases the loaded lines when held, sets `dimcmflines` to `nlines` and
// obtains that many lines (none below 1).
void hvalcmfl(std::int32_t nlines, std::string& errmes);

// "p": obtains cmst and cmen for `n1` statements and cmch for `n2`
// characters (none below 1); "d": releases them first. Both set mmcm = n1,
// mmcmch = n2 and leave no statement stored.
void hvalcm(std::string_view action, std::int32_t n1, std::int32_t n2, std::string& errmes);

}  // namespace hv
