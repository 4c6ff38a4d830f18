// The comparison backend that the program runs with. It returns no backend
// until the comparison and the Header Array writer are part of the build;
// the main flow then ends with "comparison not built yet".
#include "mainflow.h"

namespace vx {

std::unique_ptr<TCompareBackend> MakeCompareBackend() { return nullptr; }

}  // namespace vx
