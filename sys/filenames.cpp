// File names and standard suffixes: hvflpn, hvflfn, hvshfn, hvcfe, hvfplc,
// nlfnam and hvsuf.
#include "sys/filenames.h"

#include <algorithm>
#include <array>
#include <utility>

#include "core/callstack.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "sys/fileio.h"
#include "sys/platform_params.h"

namespace hv {

namespace {

constexpr char kHvflpn[] = "HVFLPN";
constexpr char kHvflfn[] = "HVFLFN";
constexpr char kHvshfn[] = "HVSHFN";
constexpr char kHvcfe[] = "HVCFE";
constexpr char kHvfplc[] = "HVFPLC";
// Working copies inside hvflpn hold 512 characters, or as many as the
// caller's output when that holds more.
constexpr std::size_t kWork = 512;

// `code` goes in as 92 and comes back as whatever hvbnf1 leaves in it. The message text `e` is
// scratch and is dropped.
char folder_separator() {
  std::int32_t code = 92;
  std::string e(70, ' ');
  hvbnf1("dirsep", code, e);
  return static_cast<char>(code);
}

// The word is seven characters wide, so a shorter one keeps its blanks. Flpn::run compares it with
// "unix   " and "windows" in full, and a trimmed word would fall into its unexpected-system
// branch.
std::string opsys_word() {
  std::string w(7, ' ');
  std::string e(70, ' ');
  hvwopsys(w, e);
  return w;
}

// Character k (1-based) of a text; a blank beyond its end.
char at(std::string_view s, std::size_t k) { return (k >= 1 && k <= s.size()) ? s[k - 1] : ' '; }

// Characters i..j (1-based, inclusive) of a text; blanks beyond its end.
std::string part(std::string_view s, std::size_t i, std::size_t j) {
  std::string out;
  for (std::size_t k = i; k <= j; ++k) out.push_back(at(s, k));
  return out;
}

// From character i (1-based) to the end.
std::string from(std::string_view s, std::size_t i) { return i > s.size() ? std::string() : std::string(s.substr(i - 1)); }

// Joins a folder and a relative name by recursion: each call of run settles one leading or
// trailing piece and passes on a shorter problem until a name is formed. `out` and `errmes` are
// the caller's own strings. `os` is only a view, so its text must outlive the object.
struct Flpn {
  std::string_view os;
  char sep;
  std::string& out;
  std::string& errmes;
  // Longest name allowed: the larger of kWork and the size of the output on entry.
  std::size_t M;

  std::string work(std::string_view s) const { return std::string(s.substr(0, std::min(s.size(), M))); }

  // Blanks the output but keeps its size. Callers return straight afterwards, so no partial name
  // is assigned later.
  void length_failure(std::size_t n) {
    out.assign(out.size(), ' ');
    hv_to_out('t', 0, "Length ", std::to_string(n), " of output name is larger than the allowed maximum of ",
              std::to_string(M), ".");
    tf_set_message(errmes, "E-Output name too long");
    error_stop("HVFLPN", "E-Output name too long", user_err_id);
  }

  void relative_failure(std::string_view d, std::string_view r, const std::string& msg, bool root) {
    // On Windows, forward slashes are turned round and the join is tried again before anything is
    // reported. The retried texts hold no "/", so this test does not send the same pair round
    // again.
    if (os == "windows" && (tf_trim(d).find('/') != std::string_view::npos ||
                            tf_trim(r).find('/') != std::string_view::npos)) {
      std::string d2(tf_trim(d)), r2(tf_trim(r));
      std::replace(d2.begin(), d2.end(), '/', '\\');
      std::replace(r2.begin(), r2.end(), '/', '\\');
      run(d2, r2, root);
      return;
    }
    hv_to_out('t', 0, "\\\\n Making full path name. Illegal combination:\\\\n DirectoryName=\"", std::string(tf_trim(d)),
              "\", \\\\n RelativeName=\"", std::string(tf_trim(r)), "\"\\\\n");
    tf_set_message(errmes, msg);
    error_stop("HVFLPN", msg, prog_err_id);
  }

  // `root`: the folder is the root of the file system (its text became
  // empty when the separator was taken off).
  void run(std::string_view d, std::string_view r, bool root) {
    CallName cn(kHvflpn);
    // Lengths are at least 1, so a blank text counts as one blank character and `a - 1` below
    // cannot wrap round.
    const std::size_t a = std::max<std::size_t>(1, tf_len_trim(d));
    const std::size_t b = std::max<std::size_t>(1, tf_len_trim(r));
    // Tells the root, whose text is now empty, from a folder that was passed in blank. Only the
    // root may give "/name" with nothing before the separator.
    const bool empty_root = root && tf_len_trim(d) == 0;
    // 1. Trailing separators of the folder.
    if (!empty_root && at(d, a) == sep) {
      // One separator goes per call: "/a//" becomes "/a/" and then "/a". For "/" alone `a` is 1,
      // the text becomes empty and `root` records why.
      run(work(part(d, 1, a - 1)), work(r), root || a == 1);
      return;
    }
    std::string f;
    bool formed = false;
    // 2. Absolute names.
    if (os == "unix   ") {
      // A name that starts with the separator stands as given, without the folder, and any ".."
      // inside it is not resolved.
      if (at(r, 1) == sep) {
        f = part(r, 1, b);
        formed = true;
      }
    } else if (os == "windows") {
      if (at(r, 1) == sep) {
        // The name has no drive, so the first two characters of the folder supply it: "C:\work"
        // with "\x.har" gives "C:\x.har".
        f = part(d, 1, 2) + part(r, 1, b);
        formed = true;
      } else if (at(r, 2) == ':') {
        f = part(r, 1, b);
        formed = true;
      }
    } else {
      const std::string msg = "E-Unexpected operating system: " + std::string(os);
      tf_set_message(errmes, msg);
      error_stop("HVFLPN", msg, prog_err_id);
      return;
    }
    if (!formed && at(r, 1) == '.') {
      // 3. "./name" and "../name".
      if (at(r, 2) == sep) {
        run(work(d), work(from(r, 3)), root);
        return;
      }
      if (at(r, 2) == '.' && at(r, 3) == sep) {
        // A folder that is a symbolic link: its parent is that of the
        // folder it leads to, as the system takes the name.
        std::string real;
        if (os == "unix   " && !empty_root) {
          real = fio::folder_before_parent(part(d, 1, a));
          // The same text back means no link is involved, and the parent is then cut from the
          // folder's text below.
          if (real == part(d, 1, a)) real.clear();
        }
        if (!real.empty()) {
          // `real` is the system's absolute name: its parent is taken from
          // the whole text, never from a cut one.
          const std::size_t q = real.rfind(sep);
          const std::string parent = real.substr(0, q == std::string::npos ? 0 : q);
          // A parent that is too long must fail here, because work() would cut it silently and
          // name another folder. The length reported adds the separator and the rest of the name.
          if (parent.size() > M) {
            length_failure(parent.size() + 1 + tf_len_trim(from(r, 4)));
            return;
          }
          run(parent, work(from(r, 4)), root || parent.empty());
          return;
        }
        // `p` is the 1-based place of the last separator, 0 if there is none. For "/a/b" it is 3,
        // so "../c" goes on as "/a" with "c". For "/a" it is 1, which leaves the root.
        const std::size_t p = d.rfind(sep) == std::string_view::npos ? 0 : d.rfind(sep) + 1;
        if (p >= 1) {
          run(work(part(d, 1, p - 1)), work(from(r, 4)), root || p == 1);
          return;
        }
        relative_failure(d, r, std::string("E-Expect ") + sep + " in DirectoryName here", root);
        return;
      }
      // Reached by names such as ".x" or a bare "..", where no separator follows the dots.
      relative_failure(d, r, "E-Unexpected RelativeName starting with .", root);
      return;
    }
    if (!formed) {
      // 4. Plain names, and the first component moving into the folder.
      const std::string dir = empty_root ? std::string() : part(d, 1, a);
      const std::size_t da = dir.size();
      const std::size_t p = r.find(sep) == std::string_view::npos ? 0 : r.find(sep) + 1;
      if (p == 0) {
        f = dir + sep + part(r, 1, b);
      } else {
        // `da + p` is the exact length of the new folder: the old one, a separator and the `p - 1`
        // characters of the component. "/a" with "b/c.x" gives 2 + 2 for "/a/b".
        if (da + p > M) {
          length_failure(da + p);
          return;
        }
        // Moving one component at a time lets a later "./" or "../" meet the folder it applies to:
        // "/a" with "b/../c" goes through "/a/b" with "../c" and ends as "/a/c".
        run(work(dir + sep + part(r, 1, p - 1)), work(from(r, p + 1)), false);
        return;
      }
    }
    // 5. The result.
    if (f.size() > M) {
      length_failure(f.size());
      return;
    }
    tf_assign(out, f);
  }
};

}  // namespace

namespace filenames_detail {
void hvflpn_os(std::string_view opsys, char sep, std::string_view directoryname, std::string_view relativename,
               std::string& fullname, std::string& errmes) {
  // The size of `fullname` is read before anything is written to it, as it helps to set the limit.
  Flpn f{opsys, sep, fullname, errmes, std::max<std::size_t>(kWork, fullname.size())};
  f.run(directoryname, relativename, false);
}
}  // namespace filenames_detail

void hvflpn(std::string_view directoryname, std::string_view relativename, std::string& fullname,
            std::string& errmes) {
  // The temporary from opsys_word lives until this call ends, which is as long as the view in Flpn
  // needs it.
  filenames_detail::hvflpn_os(opsys_word(), folder_separator(), directoryname, relativename, fullname, errmes);
}

void hvflfn(std::string_view directoryname, std::string_view shortfilename, std::string& fullfilename,
            std::string& errmes) {
  CallName cn(kHvflfn);
  hvflpn(directoryname, shortfilename, fullfilename, errmes);
}

void hvshfn(std::string_view thisfilename, std::string& shortfilename, std::string& /*errmes*/) {
  CallName cn(kHvshfn);
  // A name that ends in the separator gives an empty short name.
  const std::size_t p = thisfilename.rfind(folder_separator());
  tf_assign(shortfilename, p == std::string_view::npos ? thisfilename : thisfilename.substr(p + 1));
}

void hvfplc(std::string_view chstr, std::string_view desch, std::int32_t& found, std::int32_t& pos,
            std::string& /*errmes*/) {
  CallName cn(kHvfplc);
  found = 0;
  pos = 0;
  std::size_t start = 0;
  while (start < chstr.size()) {
    const std::size_t k = chstr.find(desch, start);
    if (k == std::string_view::npos) break;
    found = 1;
    pos = static_cast<std::int32_t>(k + 1);
    // The search goes on one character after each hit, so overlapping hits count and the last one
    // wins: "aa" in "aaa" gives position 2.
    start = k + 1;
  }
}

void hvcfe(std::string_view origfn, std::string_view newsuf, std::string& newfn, std::string& errmes) {
  CallName cn(kHvcfe);
  // The suffix is the part after the last "." of the short name: a dot in a
  // folder name is not a suffix.
  const char sep = folder_separator();
  const std::size_t last_sep = origfn.rfind(sep);
  const std::size_t name_start = last_sep == std::string_view::npos ? 0 : last_sep + 1;
  std::int32_t found = 0, pos = 0;
  hvfplc(origfn.substr(name_start), ".", found, pos, errmes);
  std::size_t p = 0;
  std::string out;
  if (found != 0) {
    // `p` is the 1-based place of the dot in the whole name. For "/a.b/run.har", `name_start` is 5
    // and `pos` is 4, so `p` is 9 and "/a.b/run" is kept. The old dot goes too, so `newsuf` must
    // bring its own.
    p = name_start + static_cast<std::size_t>(pos);
    out = std::string(origfn.substr(0, p - 1)) + std::string(newsuf);
  } else {
    // With no dot, `p` is one past the last nonblank character, so `p - 1` is the length kept in
    // both branches.
    p = tf_len_trim(origfn) + 1;
    out = std::string(tf_trim(origfn)) + std::string(newsuf);
  }
  tf_assign(newfn, out);
  // Trailing blanks of `newsuf` do not count towards the length needed. `newfn` has already been
  // assigned when this fails.
  if (newfn.size() < p - 1 + tf_len_trim(newsuf)) {
    tf_set_message(errmes, "E-NEWFN not long enough");
    error_stop("HVCFE", "E-NEWFN not long enough", prog_err_id);
  }
}

std::int32_t nlfnam(std::string_view name, std::int32_t /*maxlen*/, std::string& /*errmes*/) {
  // A blank name has length 1, not 0.
  return static_cast<std::int32_t>(std::max<std::size_t>(1, tf_len_trim(name)));
}

void hvsuf(std::string_view code, std::string& suffix, std::int32_t& lsuf, std::string& errmes) {
  // The array size must match the number of entries. If it were larger, the spare pairs would hold
  // empty words, and a blank code would match one instead of failing.
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 46> kSuffixes{{
      {"sln", ".sl4"}, {"eq", ".eq4"},  {"env", ".en4"}, {"lu", ".lu4"},  {"rhs", ".rh4"}, {"lhs", ".lh4"},
      {"sbt", ".sbt"}, {"stp", ".st4"}, {"smd", ".d4t"}, {"travlo_print", ".pi5"},          {"for", ".for"},
      {"cdc", ".mqc"}, {"cds", ".mq7"}, {"csw", ".mq8"}, {"cmw", ".mqm"}, {"axs", ".axs"}, {"axt", ".axt"},
      {"dxs", ".dxs"}, {"dxt", ".dxt"}, {"exs", ".exs"}, {"log", ".log"}, {"kdl", ".kdl"}, {"inf", ".inf"},
      {"rec", ".mqr"}, {"inr", ".mq0"}, {"tbl", ".mqt"}, {"elt", ".mqe"}, {"cve", ".mq5"}, {"cnw", ".mq3"},
      {"bcv", ".bcv"}, {"cwk", ".cwk"}, {"swk", ".swk"}, {"pwk", ".pwk"}, {"ewk", ".ewk"}, {"uwk", ".uwk"},
      {"dwk", ".dwk"}, {"iwk", ".iwk"}, {"xac", ".xac"}, {"ud3", ".ud3"}, {"ud4", ".ud4"}, {"ud5", ".ud5"},
      {"ud6", ".ud6"}, {"ud7", ".ud7"}, {"ud8", ".ud8"}, {"ud9", ".ud9"}, {"inx", ".inx"},
  }};
  // Holds for each suffix in the table; one of another length would need its own value here and in
  // what hvsuf_text returns. It is set even when the code turns out to be unknown.
  lsuf = 4;
  const std::string_view c = tf_trim(code);
  for (const auto& [word, suf] : kSuffixes) {
    if (c == word) {
      tf_assign(suffix, suf);
      return;
    }
  }
  const std::string msg = "E-Unknown codeword: " + std::string(code);
  tf_set_message(errmes, msg);
  error_stop("HVSUF", msg, user_err_id);
}

std::string hvsuf_text(std::string_view code, std::string& errmes) {
  std::string suf(8, ' ');
  std::int32_t lsuf = 0;
  hvsuf(code, suf, lsuf, errmes);
  return suf.substr(0, static_cast<std::size_t>(lsuf));
}

}  // namespace hv
