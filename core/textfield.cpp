// Fixed-length text field helpers: pad/cut assignment, trimmed length,
// padded comparison and the a-z/A-Z-only case folding.
#include "core/textfield.h"

namespace hv {

std::string tf_fit(std::string_view text, std::size_t len) {
  std::string out(text.substr(0, len));
  out.resize(len, ' ');
  return out;
}

void tf_assign(std::string& field, std::string_view text) {
  const std::size_t len = field.size();
  // The new text is built apart before the field is replaced, so `text` may be a view into `field`
  // itself.
  std::string out(text.substr(0, len));
  out.resize(len, ' ');
  field = std::move(out);
}

void tf_set_message(std::string& errmes, std::string_view text) {
  // An empty argument is widened first, because tf_assign keeps the field's length and would cut
  // the whole message away.
  if (errmes.empty()) errmes.assign(kErrmesLength, ' ');
  tf_assign(errmes, text);
}

std::size_t tf_len_trim(std::string_view text) {
  std::size_t n = text.size();
  while (n > 0 && text[n - 1] == ' ') --n;
  return n;
}

std::string_view tf_trim(std::string_view text) { return text.substr(0, tf_len_trim(text)); }

std::string_view tf_trim_left(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  return text.substr(i);
}

namespace {
template <class Eq>
bool padded_equal(std::string_view a, std::string_view b, Eq eq) {
  // The loop runs over the longer text, and positions past the end of the shorter one count as
  // blanks. For "abc" against "abc   " the last three steps compare a blank with a blank; " abc"
  // already fails at the first character.
  const std::size_t n = a.size() > b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i) {
    const char ca = i < a.size() ? a[i] : ' ';
    const char cb = i < b.size() ? b[i] : ' ';
    if (!eq(ca, cb)) return false;
  }
  return true;
}
}  // namespace

bool tf_equal(std::string_view a, std::string_view b) {
  return padded_equal(a, b, [](char x, char y) { return x == y; });
}

bool tf_equal_ic(std::string_view a, std::string_view b) {
  return padded_equal(a, b, [](char x, char y) { return to_lower_ascii(x) == to_lower_ascii(y); });
}

bool eq_ic(std::string_view a, std::string_view b) {
  // Comparing the lengths first makes trailing blanks count, unlike in tf_equal_ic, and keeps b[i]
  // within range in the loop below.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (to_lower_ascii(a[i]) != to_lower_ascii(b[i])) return false;
  return true;
}

std::string lower_ascii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = to_lower_ascii(c);
  return out;
}

std::string upper_ascii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = to_upper_ascii(c);
  return out;
}

}  // namespace hv
