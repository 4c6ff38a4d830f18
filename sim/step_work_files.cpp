// Stand-ins: coefficient values and solution columns between steps.
#include "sim/step_work_files.h"

#include "core/stand_in.h"

namespace hv {

void mgrwcv(std::string_view, std::string_view, std::int32_t, std::string_view, std::int32_t, std::int32_t,
            std::string& errmes) {
  stand_in_stop("MGRWCV", errmes);
}
void mgceps(std::string& errmes) { stand_in_stop("MGCEPS", errmes); }

}  // namespace hv
