// Text and delimited export of headers: the suite's text data format (one
// block per header), delimited lists of labelled values, the report of the
// elements below a limit, and the file-level wrappers. The writers are
// methods of THVHeader and THarData (declared in hvheader.h / hardata.h and
// defined in harexport.cpp); this header adds the label routine.
#pragma once

#include <cstdint>
#include <string>

#include "hardata.h"
#include "hvheader.h"

namespace vx {

// Elements[i] followed by delimchar when the list exists (and holds i),
// else i in decimal followed by delimchar.
std::string ElemToStr(const THVDim1<std::string>* Elements, int64_t i, char delimchar);

}  // namespace vx
