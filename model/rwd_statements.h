// READ, WRITE and DISPLAY statements (`mgdorwd`): one statement of the
// model, or one replayed from the Command file, found in the model tables,
// carried out or skipped by the kind of pass, its data file opened, its
// echo lines printed, and the transfer handed to the reader, the one
// writer, the set, mapping, GAMS and table writers, or the copy of
// updated values.
#pragma once

#include <cstdint>
#include <string>

namespace hv {

// `ignopassedin`: 1 to NUMIG a statement group of the model; above NUMIG
// the extra statement of group `ignopassedin` - NUMIG; negative: the
// updated values of the WRITE of group -`ignopassedin`.
void mgdorwd(std::int32_t ignopassedin, std::string& errmes);

}  // namespace hv
