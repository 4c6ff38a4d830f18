// The model's coefficient module on the trevo12 fixture, its sets given
// sizes that differ from one another (COM 2, SRC 3, IND 4, DST 5, so
// SRCIND 12 and COMDST 10): in a child the tables are loaded and the sets
// built as a run does, the module is entered in the callback table and
// every coefficient allocated; the child prints each coefficient's count,
// extents and multipliers and the view it is handed out through, and the
// parent compares them with the sets of each coefficient. Also: a set of
// size 0, allocation and fill again, release, and the stops.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "auxfiles_support.h"
#include "core/testing_child.h"
#include "model/coef_alloc.h"
#include "model/coef_tables.h"
#include "model/model_callbacks.h"
#include "model/mqmgcom1.h"
#include "run/trevo12_module.h"
#include "run/trevo12_numbers.h"
#include "setbuild_driver.h"

namespace hv {
namespace {

namespace fs = std::filesystem;
using namespace ::hv::trevo12;

std::size_t at(std::int32_t n) { return static_cast<std::size_t>(n - 1); }

fixture::Model model() {
  fixture::Model mod = fixture::trevo12();
  const auto set = [&mod](std::int32_t s, std::vector<std::string> elements) {
    mod.sets[at(s)].elements = elements;
    mod.sets[at(s)].szub = static_cast<std::int32_t>(elements.size());
  };
  set(kCom, {"c1", "c2"});
  set(kSrc, {"dom", "imp", "rest"});
  set(kInd, {"i1", "i2", "i3", "i4"});
  set(kAll, {"c1", "c2", "i1", "i2", "i3", "i4"});
  set(kDst, {"hou", "exp", "gov", "inv", "stk"});
  mod.sets[at(kSrcInd)].szub = 12;
  mod.sets[at(kComDst)].szub = 10;
  return mod;
}

// One line per coefficient: count, extents and multipliers of the tables,
// then the rank, extents and strides of the view handed out, and the first
// value of the array.
std::string describe(std::int32_t c) {
  const Mqmgcom1& m = mqmgcom1();
  std::ostringstream o;
  o << "cs " << c << " size " << m.cssize[at(c)] << " dim";
  for (std::int32_t k = 1; k <= 7; ++k) o << ' ' << m.csdim[at7(m.mmncs, c, k)];
  o << " mult";
  for (std::int32_t k = 1; k <= 7; ++k) o << ' ' << m.csmult[at7(m.mmncs, c, k)];
  Tpcscpointers cp;
  Tpcsvcrpointers rp;
  Tpcsvcdpointers dp;
  Tpcsvcipointers ip;
  std::string e(70, ' ');
  mgctp(c, cp, rp, dp, ip, e);
  const auto view = [&o](const auto& v, auto first) {
    o << " view " << v.rank << " upper";
    for (std::int32_t d = 0; d < v.rank; ++d) o << ' ' << v.upper[at(d + 1)];
    o << " stride";
    for (std::int32_t d = 0; d < v.rank; ++d) o << ' ' << v.stride[at(d + 1)];
    o << " first " << first;
  };
  if (c <= 4) view(ip.pivalues[0], ip.pivalues[0].data[0]);
  else if (c == kFlow) view(rp.prvalues[1], rp.prvalues[1].data[0]);
  else view(rp.prvalues[3], rp.prvalues[3].data[0]);
  return o.str();
}

class Trevo12Module : public auxtest::AuxFilesTest {
 protected:
  void SetUp() override {
    AuxFilesTest::SetUp();
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = fs::path(HV_BINARY_DIR) / "setbuild" / (std::string("Trevo12Module.") + info->name());
    if (!testing::internal::InDeathTestChild()) fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  // Runs `work` in a child after the sets are built, with the module in
  // the callback table; the child's output.
  std::string run(const std::function<void()>& work, int status, const char* tag) {
    const std::string folder = folder_.string();
    setbuild::Run r;
    r.after_sets = [work] {
      install_trevo12_module();
      work();
    };
    HV_EXPECT_EXIT_CAPTURED(
        {
          fs::current_path(folder);
          setbuild::run(folder, model(), r);
        },
        status, tag);
    return testing_child::read_captured(tag).out;
  }
  fs::path folder_;
};

bool has(const std::string& out, const std::string& line) { return out.find(line) != std::string::npos; }

TEST_F(Trevo12Module, EveryCoefficientHasTheExtentsOfItsSets) {
  const std::string out = run(
      [] {
        std::string e(70, ' ');
        mgincf().incflg = true;
        mgincf().incfrl = 2.75f;
        for (std::int32_t c = 1; c <= kNumCoefs; ++c) {
          mgal1c(c, e);
          std::printf("%s\n", describe(c).c_str());
        }
        // The view of IRIO4D reaches the array's last element.
        Tpcscpointers cp;
        Tpcsvcrpointers rp;
        Tpcsvcdpointers dp;
        Tpcsvcipointers ip;
        mgctp(kIrio4d, cp, rp, dp, ip, e);
        rp.prvalues[3].data[119] = -4.0f;
        std::printf("last %g of %zu\n", static_cast<double>(trevo12_c1().c00006.values.back()),
                    trevo12_c1().c00006.values.size());
        // Allocated again: nothing changes, not even the fill; filled again
        // without allocation: the new value.
        mgincf().incfrl = 9.0f;
        mgal1c(kFlow, e);
        std::printf("again %s\n", describe(kFlow).c_str());
        mgal1cv2(false, true, kFlow, e);
        std::printf("refill %s\n", describe(kFlow).c_str());
        // Released, then over an empty DST.
        mgda1c(kIrio4d, e);
        std::printf("released %d %zu\n", mqmgcom1().csisallocated[at(kIrio4d)] ? 1 : 0,
                    trevo12_c1().c00006.values.size());
        mqmgcom1().ssz[at(kDst)] = 0;
        mgal1c(kIrio4d, e);
        std::printf("empty %s\n", describe(kIrio4d).c_str());
        std::fflush(stdout);
      },
      0, "extents");
  // Mappings over SRCIND (12) and COMDST (10), filled with 2.75 truncated.
  EXPECT_TRUE(has(out, "cs 1 size 12 dim 12 1 1 1 1 1 1 mult 1 1 1 1 1 1 1 view 1 upper 12 stride 1 first 2"))
      << out;
  EXPECT_TRUE(has(out, "cs 2 size 12 dim 12 1 1 1 1 1 1 mult 1 1 1 1 1 1 1 view 1 upper 12 stride 1 first 2"));
  EXPECT_TRUE(has(out, "cs 3 size 10 dim 10 1 1 1 1 1 1 mult 1 1 1 1 1 1 1 view 1 upper 10 stride 1 first 2"));
  EXPECT_TRUE(has(out, "cs 4 size 10 dim 10 1 1 1 1 1 1 mult 1 1 1 1 1 1 1 view 1 upper 10 stride 1 first 2"));
  // FLOW over (SRCIND, COMDST); IRIO4D over (IND, SRC, DST, COM).
  EXPECT_TRUE(
      has(out, "cs 5 size 120 dim 12 10 1 1 1 1 1 mult 1 12 12 12 12 12 12 view 2 upper 12 10 stride 1 12 "
               "first 2.75"));
  EXPECT_TRUE(has(out, "cs 6 size 120 dim 4 3 5 2 1 1 1 mult 1 4 12 60 60 60 60 view 4 upper 4 3 5 2 stride "
                       "1 4 12 60 first 2.75"))
      << out;
  EXPECT_TRUE(has(out, "last -4 of 120"));
  EXPECT_TRUE(has(out, "again cs 5 size 120 dim 12 10 1 1 1 1 1 mult 1 12 12 12 12 12 12 view 2 upper 12 10 "
                       "stride 1 12 first 2.75"));
  EXPECT_TRUE(has(out, "refill cs 5 size 120 dim 12 10 1 1 1 1 1 mult 1 12 12 12 12 12 12 view 2 upper 12 10 "
                       "stride 1 12 first 9"));
  EXPECT_TRUE(has(out, "released 0 0"));
  // The first value read through an empty view is its placeholder's.
  EXPECT_TRUE(has(out, "empty cs 6 size 0 dim 4 3 0 2 1 1 1 mult 1 4 12 0 0 0 0 view 4 upper 4 3 0 2 stride 1 4 12 0"))
      << out;
}

TEST_F(Trevo12Module, Stops) {
  struct Case {
    const char* tag;
    std::function<void()> work;
    int status;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"unallocated",
       [] {
         std::string e(70, ' ');
         std::int32_t* v = mgctp_ints(kSi2Src, e);
         (void)v;
       },
       4,
       {" %% Coeff number 1 \"SI2SRC\" is not allocated yet are about to use it.", "E-Coeff not allocated"}},
      {"fill",
       [] {
         std::string e(70, ' ');
         mgal1cv2(false, true, kIrio4d, e);
       },
       4,
       {"E-Expect CSNO to be allocated"}},
      {"csno",
       [] {
         Tpcsvcrpointers rp;
         Tpcsvcdpointers dp;
         Tpcsvcipointers ip;
         std::string e(70, ' ');
         ssctp(kNumCoefs + 1, rp, dp, ip, e);
       },
       1,
       {"E-Unexpected CSNO"}},
  };
  for (const Case& c : cases) {
    const std::string out = run(c.work, c.status, c.tag);
    for (const std::string& line : c.lines) EXPECT_TRUE(has(out, line)) << c.tag << ": " << line << "\n" << out;
  }
}

TEST_F(Trevo12Module, StartForARunEntersTheModuleAndTheCvlChoice) {
  for (const bool wrcvl : {true, false}) {
    model_callbacks() = ModelCallbacks();
    coef_alloc().wrcvl = !wrcvl;
    start_trevo12_module(wrcvl);
    const ModelCallbacks& cb = model_callbacks();
    EXPECT_EQ(coef_alloc().wrcvl, wrcvl);
    ASSERT_TRUE(cb.ssctp && cb.ssal1c && cb.ssda1c && cb.utp && cb.vtp && cb.ssalvc && cb.ssdauc);
    // No variables and no updated coefficients: the hooks leave everything
    // as it was.
    std::string e(70, ' ');
    cb.ssalvc(e);
    cb.ssdauc(e);
    EXPECT_EQ(e, std::string(70, ' '));
  }
  model_callbacks() = ModelCallbacks();
  reset_coef_alloc();
}

}  // namespace
}  // namespace hv
