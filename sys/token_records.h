// Records of direct-access record files, which hold token cells and other
// fixed-length records (4-character cells, 12- and 52-character records):
// `mqgtrc` reads record `recno` into a text at the text's full length,
// `mqptrc` writes a text as record `recno`. The file is opened beforehand
// by its owner with the matching record length. A failure stops the run
// with the I/O status and the unit; there is no retry.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hv {

void mqgtrc(std::int32_t unit, std::int32_t recno, std::string& record, std::string& errmes);
void mqptrc(std::int32_t unit, std::int32_t recno, std::string_view record, std::string& errmes);

}  // namespace hv
