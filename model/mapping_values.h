// Values of a set mapping read as element names (`mgrmpe`): from a header
// of a Header Array file, a text file or the terminal, each name found in
// the codomain set through a case-insensitive index of its names. Names
// typed in the preliminary pass are kept on the run's strings file and
// read back, without asking, in the first pass.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

namespace hv {

// Case-insensitive index of the names of one set: a name (its first 12
// characters, trailing blanks ignored) gives the position of its first
// occurrence in the set, 0 when absent.
class NameIndex {
 public:
  explicit NameIndex(std::int32_t setno);
  std::int32_t find(std::string_view name) const;

 private:
  std::unordered_map<std::string, std::int32_t> pos_;
};

// Only entry 1 of fullargsetno, argsetno and argeltno is used.
void mgrmpe(std::int32_t igno, std::int32_t& actun, std::span<const std::int32_t> fullargsetno,
            std::span<const std::int32_t> argsetno, std::span<const std::int32_t> argeltno, std::int32_t numsstouse,
            bool ignorevodurarss, std::string& dftopt, std::string& errmes);

}  // namespace hv
