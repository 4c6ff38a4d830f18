// The grammar of the Command-file statements that name files: what file a
// stored statement names, with its role and logical name.
#include "cmf/file_statements.h"

#include <string_view>

#include "cmf/lookup.h"
#include "core/textfield.h"

namespace hv {

namespace {

bool is_result_keyword(std::string_view w0) {
  for (const char* k : {"equations", "solution", "cvl", "slc", "udc", "avc"}) {
    if (w0 == k) return true;
  }
  return false;
}

// The statement with its name at `at` (missing when `at` is past the words).
FileStatement named_at(const std::vector<std::string>& w, FileStatementKind kind, std::size_t at, char role) {
  FileStatement f;
  f.kind = kind;
  f.role = role;
  if (at < w.size()) f.name = w[at];
  f.whole = at + 1 == w.size();
  return f;
}

// "xfile [(<qualifiers>)] <logical> [<name>] [#<information>#]": the origin
// is the first of OLD, NEW and FOR_UPDATES among the qualifiers (OLD when
// none is given; the reader refuses a second one and FOR_UPDATES); the
// name is the first word after the logical name that is not part of the
// information.
std::optional<FileStatement> xfile_statement(const std::vector<std::string>& w) {
  std::size_t k = 1;
  char role = 'i';
  if (k < w.size() && w[k].starts_with("(")) {
    std::string qualifiers;
    for (; k < w.size(); ++k) {
      qualifiers += w[k] + " ";
      if (w[k].ends_with(")")) break;
    }
    ++k;
    for (char& c : qualifiers) {
      if (c == '(' || c == ')' || c == ',') c = ' ';
    }
    for (const std::string_view q : blank_words(qualifiers)) {
      const std::string origin = lower_ascii(q);
      if (origin == "new") role = 'o';
      if (origin == "old" || origin == "new" || origin == "for_updates") break;
    }
  }
  if (k >= w.size()) return std::nullopt;
  std::size_t at = k + 1;
  while (at < w.size() && w[at].starts_with("#")) {
    const bool closed = w[at].size() > 1 && w[at].ends_with("#");
    ++at;
    if (closed) continue;
    while (at < w.size() && !w[at].ends_with("#")) ++at;
    ++at;
  }
  FileStatement f = named_at(w, FileStatementKind::xfile, at, role);
  f.logical = w[k];
  return f;
}

// The words with the closing ";" off.
std::vector<std::string> without_end(std::vector<std::string> w) {
  if (!w.empty() && w.back() == ";") w.pop_back();
  return w;
}

}  // namespace

std::optional<FileStatement> file_statement(std::vector<std::string> words) {
  const std::vector<std::string> w = without_end(std::move(words));
  if (w.size() < 2) return std::nullopt;
  const std::string w0 = lower_ascii(w[0]);
  const std::string w1 = lower_ascii(w[1]);
  if (w0 == "xfile") return xfile_statement(w);
  if (w0 == "use") {
    for (std::size_t n = 1; n + 1 < w.size() && n <= 3; ++n) {
      if (lower_ascii(w[n]) == "file") return named_at(w, FileStatementKind::use, n + 1, 'i');
    }
    return std::nullopt;
  }
  if (w0 == "file") {
    if (w.size() < 3 || w[2] != "=") return std::nullopt;
    FileStatement f = named_at(w, FileStatementKind::data, 3, '?');
    f.logical = w[1];
    return f;
  }
  if (w0 == "updated" && w1 == "file") {
    if (w.size() < 4 || w[3] != "=") return std::nullopt;
    FileStatement f = named_at(w, FileStatementKind::updated, 4, 'u');
    f.logical = w[2];
    return f;
  }
  if (w.size() < 3 || w[2] != "=") return std::nullopt;
  if (w0 == "display" && w1 == "file") return named_at(w, FileStatementKind::display, 3, 'o');
  if (w0 == "auxiliary" && w1 == "files") return named_at(w, FileStatementKind::auxiliary, 3, 'i');
  if (w0 == "log" && (w1 == "file" || w1 == "only")) {
    FileStatement f = named_at(w, FileStatementKind::log, 3, 'l');
    f.keyword = w1;
    return f;
  }
  if (w1 == "file" && is_result_keyword(w0)) {
    FileStatement f = named_at(w, FileStatementKind::result, 3, 'r');
    f.keyword = w0;
    return f;
  }
  return std::nullopt;
}

bool names_empty_file(const std::vector<std::string>& words) {
  const std::optional<FileStatement> f = file_statement(words);
  if (!f || f->kind == FileStatementKind::use || f->kind == FileStatementKind::auxiliary ||
      f->kind == FileStatementKind::result) {
    return false;
  }
  // "file <logical> = ;" would name the file ";" for its reader; the other
  // readers refuse a missing name themselves.
  if (f->name.empty()) return f->kind == FileStatementKind::data;
  const std::string_view t = tf_trim(f->name);
  return t == "\"\"" || (f->kind == FileStatementKind::data && t == ";");
}

bool uses_equations_file(const std::vector<std::string>& words) {
  return words.size() >= 3 && lower_ascii(words[0]) == "use" && lower_ascii(words[1]) == "equations" &&
         lower_ascii(words[2]) == "file";
}

}  // namespace hv
