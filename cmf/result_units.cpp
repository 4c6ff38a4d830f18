// Units and open flags of a run's result and work files.
#include "cmf/result_units.h"

namespace hv {

namespace {
Mgun1 g_mgun1;
Mglg1 g_mglg1;
E2wk g_e2wk;
WorkUnits g_work_units;
Mgslc1 g_mgslc1;
EngineWorkFiles g_engine_work_files;
}  // namespace

Mgun1& mgun1() { return g_mgun1; }
Mglg1& mglg1() { return g_mglg1; }
E2wk& e2wk() { return g_e2wk; }
WorkUnits& work_units() { return g_work_units; }
Mgslc1& mgslc1() { return g_mgslc1; }
EngineWorkFiles& engine_work_files() { return g_engine_work_files; }

void reset_result_units() {
  g_mgun1 = Mgun1();
  g_mglg1 = Mglg1();
  g_e2wk = E2wk();
  g_work_units = WorkUnits();
  g_mgslc1 = Mgslc1();
  g_engine_work_files = EngineWorkFiles();
}

}  // namespace hv
