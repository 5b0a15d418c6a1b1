/*
 * Rewrites ECMAScript-style patterns into PCRE2 syntax, compiles them with JIT and runs them over
 * UTF-16 subjects. The constructor calls translatePattern and then compileCode. Searches go
 * through attempt, which fills the calling thread's Scratch, and, except in test, through run,
 * which copies the offsets into a Match. forEach drives run repeatedly, and findAll and both
 * replaceAll forms are built on it. A negative PCRE2 result of any kind becomes "no match", so
 * reaching a limit is silent.
 */
#include "core/regex.h"

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include <mutex>

#include "core/failure.h"
#include "core/job_stop.h"
#include "core/utf.h"

namespace tarvela {
namespace {

// The ECMAScript white-space set, as the body of a character class.
constexpr std::u16string_view kSpaceSet = u"\\t\\x{0B}\\f \\x{A0}\\x{FEFF}\\p{Zs}\\n\\r\\x{2028}\\x{2029}";
// With ANYCRLF newlines, PCRE2's own dot excludes just CR and LF, so this class stands in for it
// to keep U+2028 and U+2029 out too.
constexpr std::u16string_view kDotClass = u"[^\\n\\r\\x{2028}\\x{2029}]";

bool isHex(char16_t c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

[[noreturn]] void unsupported(const std::string& why) { throw Failure::patternUnsupported(why); }

// Scratch space for matching, one per thread: match data large enough for any
// pattern of the program, and a JIT stack bigger than PCRE2's 32 KiB default.
struct Scratch {
  pcre2_match_data* data = nullptr;
  pcre2_jit_stack* stack = nullptr;
  pcre2_match_context* context = nullptr;
  uint32_t pairs = 0;
  Scratch() {
    // The stack starts at 32 KiB and may grow to 4 MiB; a match needing more ends with an error
    // code, which run reports as no match.
    stack = pcre2_jit_stack_create(32 * 1024, 4 * 1024 * 1024, nullptr);
    context = pcre2_match_context_create(nullptr);
    pcre2_jit_stack_assign(context, nullptr, stack);
    // Bounds on backtracking: a pattern that would run away on hostile input
    // reports "no match" instead of hanging.
    pcre2_set_match_limit(context, 5'000'000);
    pcre2_set_depth_limit(context, 100'000);
  }
  ~Scratch() {
    pcre2_match_data_free(data);
    pcre2_match_context_free(context);
    pcre2_jit_stack_free(stack);
  }
  // Grows but does not shrink: the first block has at least 32 offset pairs, enough for group 0
  // and 31 captures, and a pattern with 40 groups then replaces it with one of 41. Growing
  // discards the previous offsets, so they must be read before another pattern runs.
  pcre2_match_data* dataFor(uint32_t groups) {
    if (groups + 1 > pairs) {
      pcre2_match_data_free(data);
      pairs = std::max<uint32_t>(groups + 1, 32);
      data = pcre2_match_data_create(pairs, nullptr);
    }
    return data;
  }
};

Scratch& scratch() {
  thread_local Scratch s;
  return s;
}

}  // namespace

std::u16string translatePattern(std::u16string_view p, unsigned flags) {
  std::u16string out;
  out.reserve(p.size() + 16);
  bool inClass = false;
  for (size_t i = 0; i < p.size(); ++i) {
    char16_t c = p[i];
    if (c == '\\') {
      if (i + 1 >= p.size()) unsupported("trailing backslash");
      char16_t e = p[++i];
      if (e == 's') {
        if (inClass) {
          out += kSpaceSet;
        } else {
          out += u"[";
          out += kSpaceSet;
          out += u"]";
        }
      } else if (e == 'S') {
        if (inClass) unsupported("\\S inside a character class");
        out += u"[^";
        out += kSpaceSet;
        out += u"]";
      } else if (e == 'u') {
        // \uXXXX or \u{X…} become PCRE2's \x{…}.
        if (i + 1 < p.size() && p[i + 1] == '{') {
          size_t close = p.find('}', i + 2);
          if (close == std::u16string_view::npos) unsupported("unterminated \\u{");
          out += u"\\x";
          out += p.substr(i + 1, close - i);
          i = close;
        } else {
          for (size_t k = 1; k <= 4; ++k) {
            if (i + k >= p.size() || !isHex(p[i + k])) unsupported("bad \\u escape");
          }
          out += u"\\x{";
          out += p.substr(i + 1, 4);
          out += u"}";
          i += 4;
        }
      } else {
        // Copying both units here keeps an escaped `]` from ending a class and an escaped dot from
        // being expanded below.
        out += c;
        out += e;
      }
      continue;
    }
    if (inClass) {
      if (c == ']') inClass = false;
      out += c;
      continue;
    }
    if (c == '[') {
      if (p.substr(i, 3) == u"[^]") {  // ECMAScript "any character"
        out += u"(?s:.)";
        i += 2;
        continue;
      }
      inClass = true;
      out += c;
      // A ']' right after '[' or '[^' is literal in PCRE2 but closes an empty class in
      // ECMAScript; no pattern of the program writes either, so escape it to keep PCRE2 honest.
      if (i + 1 < p.size() && p[i + 1] == '^') {
        out += p[++i];
      }
      // `[^]` was taken above, so it is `[]` that gets this far and is rejected.
      if (i + 1 < p.size() && p[i + 1] == ']') unsupported("empty character class");
      continue;
    }
    // A dot inside a class has already been copied as a literal above. With kDotAll the bare dot
    // relies on PCRE2_DOTALL, which the constructor sets from the same flags.
    if (c == '.' && !(flags & Regex::kDotAll)) {
      out += kDotClass;
      continue;
    }
    out += c;
  }
  if (inClass) unsupported("unterminated character class");
  return out;
}

namespace {

pcre2_code* compileCode(const std::u16string& source, uint32_t options, int& err, PCRE2_SIZE& errOffset) {
  pcre2_compile_context* cc = pcre2_compile_context_create(nullptr);
  pcre2_set_newline(cc, PCRE2_NEWLINE_ANYCRLF);
  pcre2_code* code =
      pcre2_compile(reinterpret_cast<PCRE2_SPTR16>(source.data()), source.size(), options, &err, &errOffset, cc);
  pcre2_compile_context_free(cc);
  if (code) pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);  // without JIT the interpreter still works
  return code;
}

}  // namespace

struct Regex::Impl {
  pcre2_code* code = nullptr;
  std::u16string translated;
  uint32_t options = 0;
  uint32_t groups = 0;
  // The same pattern compiled anchored, made on the first matchAt. JIT code
  // cannot be anchored at match time, and the interpreter that would run
  // instead checks the rest of the subject on every call.
  std::once_flag anchoredOnce;
  pcre2_code* anchored = nullptr;
  ~Impl() {
    pcre2_code_free(code);
    pcre2_code_free(anchored);
  }
  // call_once lets threads that share a Regex arrive here together and still compile once. A
  // failed compile leaves the pointer null for good, and attempt then falls back to anchoring at
  // match time.
  pcre2_code* anchoredCode() {
    std::call_once(anchoredOnce, [this] {
      int err = 0;
      PCRE2_SIZE errOffset = 0;
      // Without start-up optimisations: for an anchored match they only cost
      // time, and the search for a code unit the pattern requires would scan
      // the whole rest of the subject on every call.
      anchored = compileCode(translated, options | PCRE2_ANCHORED | PCRE2_NO_START_OPTIMIZE, err, errOffset);
    });
    return anchored;
  }
};

// g must lie between 0 and groupCount(), since captures is indexed unchecked, and subject must be
// the text that was searched, as a Match holds offsets only.
std::u16string_view Regex::Match::group(std::u16string_view subject, int g) const {
  if (!matched(g)) return {};
  return subject.substr(groupStart(g), groupEnd(g) - groupStart(g));
}

Regex::Regex(std::string_view pattern, unsigned flags) : Regex(fromUtf8(pattern), flags) {}

Regex::Regex(std::u16string_view pattern, unsigned flags) : impl_(std::make_unique<Impl>()) {
  impl_->translated = translatePattern(pattern, flags);
  // PCRE2_MATCH_INVALID_UTF lets subjects with lone surrogates be searched. Without
  // PCRE2_DOLLAR_ENDONLY, `a$` would also match before the final newline of "a\n". PCRE2_UCP stays
  // off, which keeps \d, \w and \b ASCII-only.
  uint32_t options = PCRE2_UTF | PCRE2_MATCH_INVALID_UTF | PCRE2_DOLLAR_ENDONLY;
  if (flags & kIgnoreCase) options |= PCRE2_CASELESS;
  if (flags & kMultiline) options = (options & ~PCRE2_DOLLAR_ENDONLY) | PCRE2_MULTILINE;
  if (flags & kDotAll) options |= PCRE2_DOTALL;
  impl_->options = options;
  int err = 0;
  PCRE2_SIZE errOffset = 0;
  impl_->code = compileCode(impl_->translated, options, err, errOffset);
  if (!impl_->code) {
    PCRE2_UCHAR16 buf[256];
    int n = pcre2_get_error_message(err, buf, 256);
    std::u16string msg(reinterpret_cast<const char16_t*>(buf), n > 0 ? n : 0);
    // The offset counts units of the translated pattern, which can be longer than the one the
    // caller wrote.
    throw Failure::patternUnsupported(toUtf8(msg) + " at " + std::to_string(errOffset));
  }
  pcre2_pattern_info(impl_->code, PCRE2_INFO_CAPTURECOUNT, &impl_->groups);
}

Regex::~Regex() = default;
Regex::Regex(Regex&&) noexcept = default;
Regex& Regex::operator=(Regex&&) noexcept = default;

int Regex::groupCount() const noexcept { return static_cast<int>(impl_->groups); }

int Regex::groupIndex(std::string_view name) const noexcept {
  std::u16string n = fromUtf8(name);
  int r = pcre2_substring_number_from_name(impl_->code, reinterpret_cast<PCRE2_SPTR16>(n.c_str()));
  return r > 0 ? r : -1;
}

const std::u16string& Regex::translated() const noexcept { return impl_->translated; }

int Regex::attempt(std::u16string_view subject, size_t pos, bool anchored) const {
  Scratch& s = scratch();
  pcre2_match_data* md = s.dataFor(impl_->groups);
  // An empty view may have a null data pointer; PCRE2 wants a valid one.
  static const char16_t empty[1] = {0};
  auto ptr = reinterpret_cast<PCRE2_SPTR16>(subject.empty() ? empty : subject.data());
  pcre2_code* anchoredCode = anchored ? impl_->anchoredCode() : nullptr;
  return anchoredCode ? pcre2_match(anchoredCode, ptr, subject.size(), pos, 0, md, s.context)
                      : pcre2_match(impl_->code, ptr, subject.size(), pos, anchored ? PCRE2_ANCHORED : 0, md, s.context);
}

std::optional<Regex::Match> Regex::run(std::u16string_view subject, size_t pos, bool anchored) const {
  stopPoint();
  if (pos > subject.size()) return std::nullopt;
  int rc = attempt(subject, pos, anchored);
  if (rc < 0) return std::nullopt;  // no match, or a resource limit: treated as no match, never a crash
  // Asking for the same group count cannot reallocate, so this is the block attempt just filled.
  // Copying the offsets out lets a visit callback run other patterns on this thread.
  PCRE2_SIZE* ov = pcre2_get_ovector_pointer(scratch().dataFor(impl_->groups));
  Match m;
  m.start = ov[0];
  m.end = ov[1];
  if (impl_->groups > 0) {
    m.captures.assign(2 * impl_->groups, Match::npos);
    // rc is one more than the highest group that took part, so later groups keep npos. For
    // `(a)|(b)` on "b", rc is 3, group 1 is unset and captures becomes {npos, npos, 0, 1}.
    for (uint32_t g = 1; g <= impl_->groups && g < static_cast<uint32_t>(rc); ++g) {
      if (ov[2 * g] == PCRE2_UNSET) continue;
      m.captures[2 * (g - 1)] = ov[2 * g];
      m.captures[2 * (g - 1) + 1] = ov[2 * g + 1];
    }
  }
  return m;
}

bool Regex::test(std::u16string_view subject) const {
  stopPoint();
  return attempt(subject, 0, false) >= 0;
}

std::optional<Regex::Match> Regex::search(std::u16string_view subject, size_t from) const {
  return run(subject, from, false);
}

std::optional<Regex::Match> Regex::matchAt(std::u16string_view subject, size_t pos) const {
  return run(subject, pos, true);
}

void Regex::forEach(std::u16string_view subject, const std::function<bool(const Match&)>& visit) const {
  size_t pos = 0;
  while (pos <= subject.size()) {
    // Passing the whole subject with a position, not a suffix, keeps look-behind and ^ correct
    // after the first match.
    auto m = run(subject, pos, false);
    if (!m) break;
    if (!visit(*m)) break;
    if (m->end > m->start) {
      pos = m->end;
    } else {
      // An empty match must still advance, or the loop would not end; a surrogate pair is stepped
      // over whole. `x*` on "xa" gives the ranges 0 to 1, 1 to 1 and 2 to 2, then pos becomes 3
      // and the loop stops.
      pos = m->end + (m->end < subject.size() ? codePointAt(subject, m->end).units : 1);
    }
  }
}

std::vector<Regex::Match> Regex::findAll(std::u16string_view subject) const {
  std::vector<Match> all;
  forEach(subject, [&](const Match& m) {
    all.push_back(m);
    return true;
  });
  return all;
}

std::u16string Regex::replaceAll(std::u16string_view subject,
                                 const std::function<std::u16string(const Match&)>& replacement) const {
  std::u16string out;
  out.reserve(subject.size());
  size_t last = 0;
  forEach(subject, [&](const Match& m) {
    // last is the end of the previous match, so this copies the untouched text in between;
    // replacement text is not searched again.
    out.append(subject.substr(last, m.start - last));
    out += replacement(m);
    last = m.end;
    return true;
  });
  out.append(subject.substr(last));
  return out;
}

std::u16string Regex::replaceAll(std::u16string_view subject, std::u16string_view tpl) const {
  return replaceAll(subject, [&](const Match& m) {
    std::u16string r;
    for (size_t i = 0; i < tpl.size(); ++i) {
      char16_t c = tpl[i];
      if (c != '$' || i + 1 >= tpl.size()) {
        r += c;
        continue;
      }
      char16_t n = tpl[i + 1];
      if (n == '$') {
        r += '$';
        ++i;
      } else if (n == '&') {
        r += m.group(subject, 0);
        ++i;
      } else if (n >= '0' && n <= '9') {
        int g = n - '0';
        size_t used = 1;
        // A second digit counts only when that group exists: with 3 groups `$12` is group 1
        // followed by a literal 2, with 12 groups it is group 12, and `$01` is group 1.
        if (i + 2 < tpl.size() && tpl[i + 2] >= '0' && tpl[i + 2] <= '9' &&
            g * 10 + (tpl[i + 2] - '0') <= groupCount()) {
          g = g * 10 + (tpl[i + 2] - '0');
          used = 2;
        }
        if (g == 0 || g > groupCount()) {
          r += c;
          continue;
        }
        r += m.group(subject, g);
        i += used;
      } else if (n == '<') {
        size_t close = tpl.find('>', i + 2);
        // An unclosed `$<` and an unknown name both give -1, which leaves the text as written.
        int g = close == std::u16string_view::npos ? -1 : groupIndex(toUtf8(tpl.substr(i + 2, close - i - 2)));
        if (g < 0) {
          r += c;
          continue;
        }
        r += m.group(subject, g);
        i = close;
      } else {
        r += c;
      }
    }
    return r;
  });
}

}  // namespace tarvela
