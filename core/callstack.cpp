// The call-name stack, its consistency check, the routine trace and the
// per-routine timing record with its summary table and profile file.
#include "core/callstack.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <vector>

#include "core/format.h"
#include "core/output.h"
#include "core/plain_stop.h"
#include "core/sorting.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "sys/unit_io.h"

namespace hv {
namespace {

// Attached only while print_time_summary writes the profile file.
constexpr std::int32_t kProfileUnit = 2354;

// Entries count from 1, so `i` must lie in 1..kCallStackSize. The view covers all 32 characters,
// padding included, and points into the record, so a later push to that slot changes its text.
std::string_view entry_name(const callinfo& c, std::int32_t i) {
  const auto& n = c.stack_name[static_cast<std::size_t>(i - 1)];
  return std::string_view(n.data(), n.size());
}

// The address of the characters serves as the identity, so a name must stay at the same address
// from its push to its pop.
std::int64_t identity_of(std::string_view rname) {
  return static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(rname.data()));
}

// The identifier of the nearest registered routine below entry `top`
// (exclusive), or 0.
std::int32_t caller_below(const callinfo& c, std::int32_t top) {
  // With MG_PROGRAM, DEEP3 and LEAF on the stack and DEEP3 unregistered, top 3 looks at entry 2,
  // passes over it and returns the identifier of entry 1.
  for (std::int32_t i = std::min(top, kCallStackSize) - 1; i >= 1; --i) {
    const str name(tf_trim(entry_name(c, i)));
    if (dict_str_int_haskey(c.routine_id_dict, name)) return dict_str_int_get(c.routine_id_dict, name);
  }
  return 0;
}

void write_stdout_line(const std::string& line) {
  // Goes to the terminal unit's stream when there is one, otherwise to stdout.
  std::FILE* f = unit_io::stream_of(unit_io::kTerminalUnit);
  if (f == nullptr) f = stdout;
  std::fwrite(line.data(), 1, line.size(), f);
  std::fputc('\n', f);
}

std::string f_form(double seconds, int width) {
  std::optional<std::string> s = fmt::format_real(seconds, "F" + std::to_string(width) + ".3");
  // Asterisks fill the field when no formatted text comes back, so the columns keep their width.
  return s ? *s : std::string(static_cast<std::size_t>(width), '*');
}

// callinfo_pop relies on this not returning: after an empty-stack error it would go on to index
// below the first entry.
[[noreturn]] void counting_error(std::string_view top_name, std::string_view popped) {
  // The two backslashes and the n reach hv_to_out as text, and it turns them into a line break.
  const std::string stars = std::string(60, '*') + "\\\\n";
  hv_to_out('t', 0, stars, "ERROR:Something went wrong with the callinfo counting:\\\\n",
            std::string("Last Push From: ") + std::string(top_name) + "\\\\n Pop From : " + std::string(popped) +
                "\\\\nABORT NOW\\\\n",
            stars);
  print_callstack();
  hv_to_out('t', 0, "Please contact " + stop_state().contact.email + " for help with this error.");
  end_process(kExitError);
}

// Called before the push changes anything, so the printed stack holds the 1000 entries that were
// there.
[[noreturn]] void stack_full(std::string_view rname) {
  const std::string stars = std::string(60, '*') + "\\\\n";
  hv_to_out('t', 0, stars, "ERROR:The call-name stack is full (" + std::to_string(kCallStackSize) + " entries).\\\\n",
            std::string("Push From: ") + std::string(rname) + "\\\\nABORT NOW\\\\n", stars);
  print_callstack();
  hv_to_out('t', 0, "Please contact " + stop_state().contact.email + " for help with this error.");
  end_process(kExitError);
}

// Reads the words of the process command line, the program name excluded.
std::vector<std::string> process_arguments() {
  std::vector<std::string> words;
  // The system separates the arguments with zero bytes, hence the binary read. If the file cannot
  // be opened the text is empty and no words result, which leaves tracing off.
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::size_t start = 0;
  bool first = true;
  while (start < all.size()) {
    std::size_t end = all.find('\0', start);
    // The last word may lack its closing zero byte; it then runs to the end of the text.
    if (end == std::string::npos) end = all.size();
    if (!first) words.emplace_back(all.substr(start, end - start));
    first = false;
    start = end + 1;
  }
  return words;
}

// The level of "--trace=<level>": up to 8 characters, blanks ignored, an
// optional sign and digits; an empty field is 0.
std::int32_t read_trace_level(std::string_view arg) {
  // "--trace=" has 8 characters, so the level starts at position 8. The caller has made sure the
  // word is at least that long. At most 8 characters are read, so the value always fits 32 bits.
  std::string_view field = arg.substr(8, 8);
  std::string digits;
  for (char ch : field) {
    if (ch != ' ') digits.push_back(ch);
  }
  if (digits.empty()) return 0;
  std::size_t p = 0;
  bool neg = false;
  if (digits[0] == '+' || digits[0] == '-') {
    neg = digits[0] == '-';
    p = 1;
  }
  // A sign without digits would otherwise pass the loop below and count as 0.
  if (p == digits.size()) plain_stop("cmd has to be --trace=info_level with an integer level, not: " + std::string(arg));
  std::int64_t v = 0;
  for (; p < digits.size(); ++p) {
    if (digits[p] < '0' || digits[p] > '9') {
      plain_stop("cmd has to be --trace=info_level with an integer level, not: " + std::string(arg));
    }
    v = v * 10 + (digits[p] - '0');
  }
  return static_cast<std::int32_t>(neg ? -v : v);
}

}  // namespace

callinfo& cinfo() {
  // Built on first use, so names can be pushed before init_callinfo has run; timing waits for
  // `created`.
  static callinfo record;
  return record;
}

std::int64_t callinfo_cpu_ms() {
  timespec ts{};
  // Counts processor time of the whole process, not elapsed time, so waiting adds nothing. The
  // result is rounded to the nearest millisecond, and a short call can measure 0.
  if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts) != 0) return 0;
  const double seconds = static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
  return std::llround(seconds * 1000.0);
}

void init_callinfo(float time_limit, bool trace, std::int32_t mx_dep) {
  const std::vector<std::string> args = process_arguments();
  init_callinfo(time_limit, trace, mx_dep, args);
}

// Starts the record afresh and empties the name stack. Call it with no routine still open, since a
// pop for an earlier push would then find the stack empty and end the run.
void init_callinfo(float time_limit, bool /*trace*/, std::int32_t mx_dep, std::span<const std::string> args) {
  callinfo& c = cinfo();
  c.routine_id_dict = hv_dict_str_int::create_dict(50, str("routine_to_id"));
  c.id_to_name_list = create_list_str(50, str("id_to_name"));
  c.callstack = create_list_ch32(50, str("callstack"));
  // Keys hold 2 numbers and values 4.
  c.pair_times = hv_dict_ivec_ivec::create_dict(2, 4, 50, str("routine_to_id"));
  c.timestack = create_list_int(50, str("timestack"));
  c.ex_timestack = create_list_int(50, str("ex_timestack"));
  c.trace = false;
  // Calls have level 1 unless told otherwise, so with limit 0 they are neither registered nor
  // timed.
  c.info_limit = 0;
  c.stack_ptr = 0;
  c.time_limit = time_limit;
  c.tr_mx_depth = mx_dep;
  c.created = true;
  // Every word is looked at, so with several trace options the last level wins.
  for (const std::string& arg : args) {
    if (!starts_with(arg, "--trace")) continue;
    c.trace = true;
    // The length is tested first because arg[7] exists only from 8 characters on.
    if (arg.size() < 8 || arg[7] != '=') plain_stop("cmd has to be --trace=info_level");
    c.info_limit = read_trace_level(arg);
  }
}

void callinfo_push(std::string_view rname, std::optional<std::int32_t> info_level) {
  callinfo& c = cinfo();
  // Must come before the pointer moves, as the slot for entry 1001 does not exist.
  if (c.stack_ptr >= kCallStackSize) stack_full(rname);
  c.stack_ptr += 1;
  auto& slot = c.stack_name[static_cast<std::size_t>(c.stack_ptr - 1)];
  const std::size_t n = std::min(rname.size(), kCallNameLength);
  std::copy_n(rname.data(), n, slot.data());
  // The slot may still hold a longer name from an earlier call, so the rest is blanked.
  std::fill(slot.begin() + static_cast<std::ptrdiff_t>(n), slot.end(), ' ');
  c.stack_addr[static_cast<std::size_t>(c.stack_ptr - 1)] = identity_of(rname);

  const std::int32_t level = info_level.value_or(1);
  // The name stack is kept for every call, the timing only for levels within the limit. A pop must
  // pass the same level as its push, or the two time lists no longer match the open calls.
  if (level > c.info_limit || !c.created) return;

  const str name(tf_trim(rname));
  const std::int64_t now = callinfo_cpu_ms();
  // Both clocks start at the same moment. The first stays put; the second is moved forward by the
  // time spent in timed callees.
  list_int_append(c.timestack, static_cast<std::int32_t>(now));
  list_int_append(c.ex_timestack, static_cast<std::int32_t>(now));
  if (!dict_str_int_haskey(c.routine_id_dict, name)) {
    // The new identifier is the dictionary size plus one, which is also the position the name gets
    // in id_to_name_list. The two must grow together, because the summary finds names by
    // identifier.
    dict_str_int_set(c.routine_id_dict, name, static_cast<std::int32_t>(dict_str_int_size(c.routine_id_dict) + 1));
    list_str_append(c.id_to_name_list, name);
  }
  const std::int32_t id = dict_str_int_get(c.routine_id_dict, name);
  std::int32_t caller = caller_below(c, c.stack_ptr);
  // A routine with no registered caller is recorded as its own caller.
  if (caller == 0) caller = id;
  const std::int32_t key[2] = {id, caller};
  // The zero record is made on entry, so a routine that has not yet returned is already known to
  // the summary, with 0 calls.
  if (!dict_ivec_ivec_haskey(c.pair_times, key)) {
    const std::int32_t zeros[4] = {0, 0, 0, 0};
    dict_ivec_ivec_set(c.pair_times, key, zeros);
  }

  // The depth is the position on the name stack and counts untimed entries too; entry 2 gets six
  // marks.
  if (c.trace && c.stack_ptr <= c.tr_mx_depth) {
    write_stdout_line(" " + std::to_string(c.stack_ptr) + " " + std::string(3 * static_cast<std::size_t>(c.stack_ptr), '>') +
                      name.chars());
  }
}

void callinfo_pop(std::string_view rname, std::optional<std::int32_t> info_level) {
  callinfo& c = cinfo();
  // Tested apart from the mismatch below because an empty stack has no top entry to compare or
  // name; blanks are reported in its place.
  if (c.stack_ptr < 1) counting_error(std::string(kCallNameLength, ' '), rname);
  if (c.stack_ptr > kCallStackSize || c.stack_addr[static_cast<std::size_t>(c.stack_ptr - 1)] != identity_of(rname)) {
    counting_error(entry_name(c, std::min(c.stack_ptr, kCallStackSize)), rname);
  }
  // From here on the popped entry sits at stack_ptr + 1, which the caller search and the trace
  // depth below allow for.
  c.stack_ptr -= 1;

  const std::int32_t level = info_level.value_or(1);
  if (level > c.info_limit || !c.created) return;

  const std::int64_t now = callinfo_cpu_ms();
  const str name(tf_trim(rname));
  // Without a registered name or a start time there is nothing to measure; the name itself is
  // already off the stack.
  if (!dict_str_int_haskey(c.routine_id_dict, name) || list_int_size(c.timestack) < 1) return;
  const std::int32_t id = dict_str_int_get(c.routine_id_dict, name);
  const std::int64_t t0 = list_int_pop(c.timestack);
  const std::int64_t x0 = list_int_pop(c.ex_timestack);
  // If A starts at 100 and calls B from 110 to 140, B's total of 30 moves A's own clock from 100
  // to 130. When A ends at 150 its total is 50 and its own time 20.
  const std::int64_t total = now - t0;
  const std::int64_t own = now - x0;

  // The same search as in the push, so the key is the one whose zero record was made there.
  std::int32_t caller = caller_below(c, c.stack_ptr + 1);
  if (caller != 0) {
    if (list_int_size(c.ex_timestack) >= 1) {
      // This call's start has been taken off, so the last element now belongs to the enclosing
      // timed call.
      list_int_set(c.ex_timestack, static_cast<std::int32_t>(list_int_top(c.ex_timestack) + total),
                   list_int_size(c.ex_timestack));
    }
  } else {
    caller = id;
  }
  const std::int32_t key[2] = {id, caller};
  ivec rec = dict_ivec_ivec_get(c.pair_times, key, 0);
  // The order is calls, own, total and largest own time, and print_time_summary reads it by the
  // same positions.
  rec[0] += 1;
  rec[1] += static_cast<std::int32_t>(own);
  rec[2] += static_cast<std::int32_t>(total);
  rec[3] = std::max(rec[3], static_cast<std::int32_t>(own));
  dict_ivec_ivec_set(c.pair_times, key, rec);

  const std::int32_t depth = c.stack_ptr + 1;
  if (c.trace && depth <= c.tr_mx_depth) {
    write_stdout_line(" " + std::to_string(depth) + " " + std::string(3 * static_cast<std::size_t>(depth), '<') +
                      name.chars() + " Time: " + f_form(static_cast<double>(total) / 1000.0, 13) + "/" +
                      f_form(static_cast<double>(own) / 1000.0, 13));
  }
}

void print_callstack(std::optional<std::string_view> caller) {
  const callinfo& c = cinfo();
  hv_to_out('t', 0, "CALLSTACK INFORMATION:\\\\n");
  const std::int32_t top = std::min(c.stack_ptr, kCallStackSize);
  for (std::int32_t i = 1; i <= top; ++i) hv_to_out('t', 0, "\\\\t", std::string(entry_name(c, i)));
  if (caller) {
    const std::string_view top_name = top >= 1 ? entry_name(c, top) : std::string_view();
    // The comparison ignores trailing blanks, so "SUBA" matches the padded top entry and is not
    // listed twice.
    if (!tf_equal(*caller, top_name)) hv_to_out('t', 0, "\\\\t", std::string(tf_trim(*caller)));
  }
}

void print_time_summary() {
  callinfo& c = cinfo();
  const std::int32_t nroutines = list_str_size(c.id_to_name_list);
  // With nothing timed, neither the table nor the profile file is written.
  if (dict_ivec_ivec_size(c.pair_times) <= 0 || nroutines <= 0) return;

  struct Totals {
    std::int64_t calls = 0, own = 0, total = 0, max_own = 0;
  };
  std::vector<Totals> per(static_cast<std::size_t>(nroutines));
  std::vector<ivec_ivec_key_val> pairs;
  dict_ivec_ivec_items(c.pair_times, pairs);
  for (const ivec_ivec_key_val& p : pairs) {
    fmt::write_free_line({p.val[0], p.val[1], p.val[2], p.val[3]});
    const std::int32_t id = p.key[0];
    if (id < 1 || id > nroutines) continue;
    // A routine called from several places has one record per caller; these are added up into one
    // row, keeping the largest single own time.
    Totals& t = per[static_cast<std::size_t>(id - 1)];
    t.calls += p.val[0];
    t.own += p.val[1];
    t.total += p.val[2];
    t.max_own = std::max<std::int64_t>(t.max_own, p.val[3]);
  }

  // Largest total first: the reverse of the ascending sort, so routines of
  // equal total time come in the reverse of the order that sort leaves.
  std::vector<std::int64_t> totals(per.size());
  for (std::size_t k = 0; k < per.size(); ++k) totals[k] = per[k].total;
  std::vector<std::int32_t> order(per.size());
  // `order` receives identifiers counted from 1, hence the id - 1 wherever it is used as an index.
  hvqsorti8(nroutines, true, totals, order);

  hv_to_out('t', 0, "\\\\n\\\\n" + std::string(30, '=') + "         TIMING INFORMATION         " + std::string(30, '='));
  hv_to_out('t', 0, std::string(96, '=') + "\\\\n");
  hv_to_out('t', 0, "        SUBROUTINE NAME        | # of calls | Total Time | Self Time  |  Average   |   Max");
  hv_to_out('t', 0, std::string(96, '-'));

  std::int64_t sum_own_ms = 0;
  // Own times leave out timed callees, so their sum counts no millisecond twice, as a sum of
  // totals would.
  for (const Totals& t : per) sum_own_ms += t.own;
  const double sum_own = static_cast<double>(sum_own_ms) / 1000.0;
  for (const std::int32_t id : order) {
    const auto k = static_cast<std::size_t>(id - 1);
    const Totals& t = per[k];
    const double total = static_cast<double>(t.total) / 1000.0;
    // Totals fall from row to row, so the first routine at or below the limit ends the table. With
    // limit 0.05 and a sum of 1400 ms, a total of 60 ms (0.043) stops it. A zero sum gives no rows
    // and avoids the division.
    if (sum_own <= 0.0 || total / sum_own <= static_cast<double>(c.time_limit)) break;
    const double own = static_cast<double>(t.own) / 1000.0;
    const double avg = t.calls > 0 ? own / static_cast<double>(t.calls) : 0.0;
    std::string line = tf_fit(list_str_get(c.id_to_name_list, static_cast<std::int32_t>(k + 1)).view(), 31);
    std::optional<std::string> calls = fmt::format_int(t.calls, "I12");
    line += "|" + (calls ? *calls : std::string(12, '*'));
    line += "|" + f_form(total, 12) + "|" + f_form(own, 12) + "|" + f_form(avg, 12) + "|" +
            f_form(static_cast<double>(t.max_own) / 1000.0, 12);
    hv_to_out('t', 0, line);
  }
  hv_to_out('t', 0, "\\\\n\\\\n");

  // The table is already out by now; if the file cannot be opened only the profile is lost.
  if (!unit_io::attach_file(kProfileUnit, "test.callgraph", "w")) return;
  hv_to_out('f', kProfileUnit, "events:Walltime\\\\nsummary:", str_from_int8(sum_own_ms));
  // Each number is tied to its name here, so this loop must precede the pairs, which refer to
  // routines by number alone.
  for (std::int32_t i = 1; i <= nroutines; ++i) {
    hv_to_out('f', kProfileUnit, "fn=(", str_from_int(i), ") ", list_str_get(c.id_to_name_list, i));
    hv_to_out('f', kProfileUnit, "1 ", str_from_int8(per[static_cast<std::size_t>(i - 1)].own));
  }
  for (const ivec_ivec_key_val& p : pairs) {
    // Equal identifiers mark a routine without a registered caller, or one calling itself, and
    // give no caller-to-callee entry.
    if (p.key[0] == p.key[1]) continue;
    // Keys hold the callee first, so the caller comes from key[1] and the callee from key[0].
    hv_to_out('f', kProfileUnit, "fn=(", str_from_int(p.key[1]), ")");
    hv_to_out('f', kProfileUnit, "cfn=(", str_from_int(p.key[0]), ")");
    hv_to_out('f', kProfileUnit, "calls=", str_from_int(p.val[0]), " 1");
    hv_to_out('f', kProfileUnit, "1 ", str_from_int(p.val[2]));
  }
  unit_io::detach(kProfileUnit);
}

void destroy_callinfo() {
  callinfo& c = cinfo();
  dict_str_int_destroy(c.routine_id_dict);
  list_str_destroy(c.id_to_name_list);
  dict_ivec_ivec_destroy(c.pair_times);
  list_ch32_destroy(c.callstack);
  list_int_destroy(c.timestack);
  list_int_destroy(c.ex_timestack);
  // Later pushes and pops then skip the timing and do not touch the destroyed lists, while the
  // name stack keeps working.
  c.created = false;
}

}  // namespace hv
