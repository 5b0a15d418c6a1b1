/*
 * Turns a batch of produced files into one ZIP held in memory. Each name is cleaned, guarded
 * against empty and reserved forms, and only then numbered if an earlier entry holds it, because a
 * clash must be judged on the name as it will be written. makeZip pairs the resulting names with
 * the entries by index and hands the writing to writeZip.
 */
#include "output/zip_archive.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "core/failure.h"
#include "core/unicode.h"
#include "core/utf.h"
#include "output/zip_writer.h"

namespace tarvela {
namespace {

constexpr size_t kMaxEntries = 65'535;
constexpr size_t kMaxNameCharacters = 160;

bool unsafe(char32_t c) {
  if (c < 0x20 || c == 0x7F || (c >= 0xD800 && c <= 0xDFFF)) return true;
  return std::u16string_view(u"<>:\"/\\|?*").find(static_cast<char16_t>(c)) != std::u16string_view::npos;
}

// Steps 1 and 2: characters replaced, length cut, trailing dots and spaces
// removed.
std::u16string cleaned(std::u16string_view name) {
  const std::u16string normal = unicode::nfc(name);
  std::u16string out;
  size_t characters = 0;
  // Each pass takes one code point, so a surrogate pair counts once towards the limit. Trailing
  // dots and spaces are trimmed afterwards because the cut itself can leave one at the end.
  for (size_t at = 0; at < normal.size() && characters < kMaxNameCharacters; ++characters) {
    const CodePoint c = codePointAt(normal, at);
    at += c.units;
    if (unsafe(c.value)) {
      out += u'_';
    } else {
      appendCodePoint(out, c.value);
    }
  }
  while (!out.empty() && (out.back() == u'.' || out.back() == u' ')) out.pop_back();
  return out;
}

bool reservedDeviceName(std::u16string_view name) {
  static const std::u16string_view kReserved[] = {
      u"con",  u"prn",  u"aux",  u"nul",  u"conin$", u"conout$", u"com1", u"com2", u"com3", u"com4",
      u"com5", u"com6", u"com7", u"com8", u"com9",   u"com\u00B9", u"com\u00B2", u"com\u00B3", u"lpt1", u"lpt2",
      u"lpt3", u"lpt4", u"lpt5", u"lpt6", u"lpt7",   u"lpt8",   u"lpt9", u"lpt\u00B9", u"lpt\u00B2", u"lpt\u00B3",
  };
  const std::u16string folded = unicode::foldCase(name);
  // A match must be followed by the end of the name, a space or a dot: "con.txt" is reserved,
  // "console" is not.
  for (std::u16string_view reserved : kReserved) {
    if (folded.size() < reserved.size() || folded.compare(0, reserved.size(), reserved) != 0) continue;
    if (folded.size() == reserved.size() || folded[reserved.size()] == u' ' || folded[reserved.size()] == u'.') {
      return true;
    }
  }
  return false;
}

}  // namespace

std::vector<std::u16string> safeEntryNames(const std::vector<std::u16string>& names) {
  std::vector<std::u16string> out;
  out.reserve(names.size());
  std::unordered_set<std::u16string> taken;
  // For a name met before, the k its last copy got: the numbers below it
  // were all taken then and still are, so the search resumes there (a batch
  // of equal names stays linear).
  std::unordered_map<std::u16string, int> lastNumber;
  for (size_t n = 0; n < names.size(); ++n) {
    std::u16string name = cleaned(names[n]);
    if (name.empty()) name = u"document-" + fromUtf8(std::to_string(n + 1));
    // The name is not empty here, so front() is valid. The prefix goes in before the split below:
    // ".txt" becomes "_.txt", with stem "_" and extension ".txt".
    if (reservedDeviceName(name) || name.front() == u'.') name.insert(0, 1, u'_');

    const size_t dot = name.rfind(u'.');
    const bool split = dot != std::u16string::npos && dot > 0;
    const std::u16string stem = split ? name.substr(0, dot) : name;
    const std::u16string extension = split ? name.substr(dot) : std::u16string();
    std::u16string candidate = name;
    const std::u16string folded = unicode::foldCase(name);
    if (taken.contains(folded)) {
      int& k = lastNumber[folded];
      // A new counter starts at 0 and is raised to 1, so the first number tried is 2: after
      // "a.txt", "A.txt" becomes "A-2.txt".
      k = std::max(k, 1);
      do {
        candidate = stem + u"-" + fromUtf8(std::to_string(++k)) + extension;
      } while (taken.contains(unicode::foldCase(candidate)));
    }
    // Numbered forms are recorded too, so a later entry named "a-2.txt" becomes "a-2-2.txt" if
    // that number was already given out.
    taken.insert(unicode::foldCase(candidate));
    out.push_back(std::move(candidate));
  }
  return out;
}

std::string makeZip(std::vector<ArchiveEntry> entries) {
  if (entries.size() > kMaxEntries) throw Failure::zipLimit();
  std::vector<std::u16string> names;
  names.reserve(entries.size());
  for (const ArchiveEntry& entry : entries) names.push_back(entry.name);
  names = safeEntryNames(names);

  std::vector<ZipEntry> stored;
  stored.reserve(entries.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    // The bytes are moved, not copied, so a large batch is not held twice.
    stored.push_back({toUtf8(names[i]), std::move(entries[i].bytes), false});
  }
  entries.clear();
  return writeZip(std::move(stored));
}

}  // namespace tarvela
