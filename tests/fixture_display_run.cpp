// Test support: trevo12 with the statements the display driver's pass goes
// on with after the WRITE (see fixture_model.h).
#include <stdexcept>

#include "display_driver/display_numbers.h"
#include "fixture_model.h"
#include "run/trevo12_numbers.h"

namespace hv::fixture {

// Extends the trevo12 model with two sets, two subsets and six displays, appending a statement
// group for each new statement in step. The group helper gives the groups consecutive source
// lines, and the display helper adds both the display and its group, so the order of the calls
// fixes the numbering that the closing check compares with the display driver's constants.
Model trevo12_display_run() {
  namespace dm = display_model;
  using namespace ::hv::trevo12;
  Model m = trevo12();
  m.head.flags[PGDODS] = true;
  m.head.ndspg = 1;
  const auto fixed = [](const char* name, const char* label, std::vector<std::string> elements) {
    Set s;
    s.name = name;
    s.label = label;
    // The size is read before the elements are moved out of the parameter.
    s.szub = static_cast<std::int32_t>(elements.size());
    s.elements = std::move(elements);
    return s;
  };
  m.sets.push_back(fixed("DOMIND", "Domestic sources by industries", {"dom_i1", "dom_i2"}));
  m.sets.push_back(fixed("NONE", "No elements", {}));
  m.subsets.push_back(Subset{dm::kDomInd, kSrcInd});
  m.subsets.push_back(Subset{dm::kNone, kSrcInd});
  std::int32_t line = 25;
  const auto group = [&m, &line](const char* kind, std::int32_t number, std::vector<std::int32_t> coefs = {}) {
    Group g;
    g.kind = kind;
    g.number = number;
    g.line = line++;
    g.coefs = std::move(coefs);
    m.groups.push_back(g);
  };
  group("st", dm::kDomInd);
  group("st", dm::kNone);
  group("ss", 3);
  group("ss", 4);
  const auto display = [&](std::int32_t csn, Args args, Args eltisin = {}) {
    Display d;
    d.args = args;
    d.eltisin = eltisin;
    d.csn = csn;
    m.displays.push_back(d);
    // Taken after the push, the size is the display's own number, counted from 1.
    group("ds", static_cast<std::int32_t>(m.displays.size()), {csn});
  };
  display(kFlow, {kSrcInd, kComDst});
  display(kIrio4d, {kInd, kSrc, kDst, kCom});
  display(kFlow, {dm::kDomInd, kComDst});
  display(kIrio4d, {kInd, kSrc, kDst, -2}, {0, 0, 0, kCom});
  display(kSi2Src, {kSrcInd});
  display(kFlow, {dm::kNone, kComDst});
  if (m.groups.size() != static_cast<std::size_t>(dm::kLastDisplayGroup) ||
      m.displays.size() != static_cast<std::size_t>(dm::kNumDisplays))
    throw std::logic_error("display model: statement numbers out of step with the display driver");
  return m;
}

}  // namespace hv::fixture
