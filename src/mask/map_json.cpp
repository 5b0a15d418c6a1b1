/*
 * Writes a session map as compact JSON, measures that JSON without building it, and reads it back.
 * The writers are templates over a sink that either collects the text or counts its bytes, so a
 * measured size follows the written form by itself. Reading takes two stages: a SAX handler builds
 * a tree of nodes, then the read functions turn the tree into a map and give up on the first wrong
 * shape. Value rules are left to isValidMap, which parseSessionMap calls last. The history reports
 * its own size, and this must agree with what writeRecord emits.
 */
#include "mask/map_json.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "core/utf.h"

namespace tarvela::mask {
namespace {

// ---- Writing ---------------------------------------------------------------

struct StringSink {
  std::string out;
  void put(char c) { out.push_back(c); }
  void put(std::string_view s) { out.append(s); }
};

// Offers the same two put overloads as StringSink, so any writer below can run on it and yield the
// exact byte length without holding the text.
struct CountSink {
  size_t bytes = 0;
  void put(char) { ++bytes; }
  void put(std::string_view s) { bytes += s.size(); }
};

// Escapes the quote, the backslash and the control characters below 0x20, and writes the rest as
// raw UTF-8. U+00E8, for example, takes the two-byte branch: 0xC0 | 3 and 0x80 | 0x28 give C3 A8.
template <class Sink>
void writeEscapedCodePoint(Sink& sink, char32_t cp) {
  static constexpr char hex[] = "0123456789abcdef";
  switch (cp) {
    case '"': sink.put("\\\""); return;
    case '\\': sink.put("\\\\"); return;
    case '\b': sink.put("\\b"); return;
    case '\f': sink.put("\\f"); return;
    case '\n': sink.put("\\n"); return;
    case '\r': sink.put("\\r"); return;
    case '\t': sink.put("\\t"); return;
    default: break;
  }
  if (cp < 0x20) {
    const char esc[6] = {'\\', 'u', '0', '0', hex[cp >> 4], hex[cp & 15]};
    sink.put(std::string_view(esc, 6));
  } else if (cp < 0x80) {
    sink.put(static_cast<char>(cp));
  } else if (cp < 0x800) {
    sink.put(static_cast<char>(0xC0 | (cp >> 6)));
    sink.put(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    sink.put(static_cast<char>(0xE0 | (cp >> 12)));
    sink.put(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    sink.put(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    sink.put(static_cast<char>(0xF0 | (cp >> 18)));
    sink.put(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    sink.put(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    sink.put(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// A UTF-16 text as a JSON string; a lone surrogate is written as U+FFFD, as
// every UTF-8 writer of the program does.
template <class Sink>
void writeString(Sink& sink, std::u16string_view s) {
  sink.put('"');
  for (size_t i = 0; i < s.size();) {
    const CodePoint cp = codePointAt(s, i);
    const bool lone = cp.value >= 0xD800 && cp.value <= 0xDFFF;
    writeEscapedCodePoint(sink, lone ? char32_t{0xFFFD} : cp.value);
    // A surrogate pair is consumed as one code point and so comes out as a single four-byte UTF-8
    // sequence, not as two halves.
    i += static_cast<size_t>(cp.units);
  }
  sink.put('"');
}

// Takes each byte as a code point of its own, which is right for ASCII only: a byte of 0x80 or
// more would come out as two bytes. The cast keeps a negative char from turning into a huge code
// point.
template <class Sink>
void writeAscii(Sink& sink, std::string_view s) {
  sink.put('"');
  for (char c : s) writeEscapedCodePoint(sink, static_cast<unsigned char>(c));
  sink.put('"');
}

template <class Sink>
void writeInteger(Sink& sink, int64_t v) {
  sink.put(std::to_string(v));
}

// Absent optional members are left out, while an empty literals list is written as [], so
// readRecord can tell the two apart. A change to this form also changes the sizes that
// recordJsonBytes reports and the history's limit is checked against.
template <class Sink>
void writeRecord(Sink& sink, const VersionRecord& r) {
  sink.put("{\"digest\":");
  writeAscii(sink, r.digest);
  sink.put(",\"length\":");
  writeInteger(sink, r.length);
  sink.put(",\"occurrences\":[");
  bool first = true;
  for (const Occurrence& o : r.occurrences) {
    if (!first) sink.put(',');
    first = false;
    sink.put("{\"start\":");
    writeInteger(sink, o.start);
    sink.put(",\"placeholder\":");
    writeString(sink, o.placeholder);
    sink.put(",\"value\":");
    writeString(sink, o.value);
    sink.put('}');
  }
  sink.put(']');
  if (r.literals) {
    sink.put(",\"literals\":[");
    first = true;
    for (const Literal& l : *r.literals) {
      if (!first) sink.put(',');
      first = false;
      sink.put("{\"start\":");
      writeInteger(sink, l.start);
      sink.put(",\"value\":");
      writeString(sink, l.value);
      sink.put('}');
    }
    sink.put(']');
  }
  if (r.source) {
    sink.put(",\"source\":");
    writeAscii(sink, *r.source);
  }
  if (r.documentName) {
    sink.put(",\"documentName\":");
    writeString(sink, *r.documentName);
  }
  sink.put('}');
}

// {"version":1,"entries":{…} without the closing brace of the map.
template <class Sink>
void writeHead(Sink& sink, const SessionMap& map) {
  sink.put("{\"version\":");
  writeInteger(sink, map.version);
  sink.put(",\"entries\":{");
  bool first = true;
  for (const auto& [key, e] : map.entries) {
    if (!first) sink.put(',');
    first = false;
    writeString(sink, key);
    sink.put(":{\"type\":");
    writeAscii(sink, e.type);
    sink.put(",\"value\":");
    writeString(sink, e.value);
    sink.put(",\"variants\":[");
    for (size_t i = 0; i < e.variants.size(); ++i) {
      if (i) sink.put(',');
      writeString(sink, e.variants[i]);
    }
    sink.put("]}");
  }
  sink.put('}');
}

template <class Sink>
void writeMap(Sink& sink, const SessionMap& map) {
  writeHead(sink, map);
  if (map.originals) {
    sink.put(",\"originals\":[");
    for (size_t i = 0; i < map.originals->size(); ++i) {
      if (i) sink.put(',');
      writeRecord(sink, (*map.originals)[i]);
    }
    sink.put(']');
  }
  if (map.currentOriginal) {
    sink.put(",\"currentOriginal\":");
    writeRecord(sink, *map.currentOriginal);
  }
  sink.put('}');
}

// ---- Reading ---------------------------------------------------------------

// A JSON value that keeps the order of object members (the entries' order is
// part of a map). Built by a SAX handler: a hashed or sorted object would lose
// the order, an ordered one would be quadratic on large maps.
struct Member;

// kind tells which of the fields below holds the value; the others keep their defaults. A
// boolean's value is not stored, since the readers below accept no boolean and need only its kind
// to refuse it.
struct Node {
  enum class Kind { Null, Boolean, Integer, Unsigned, Float, String, Array, Object };
  Kind kind = Kind::Null;
  int64_t integer = 0;
  uint64_t unsignedValue = 0;
  double number = 0;
  std::string text;
  std::vector<Node> items;
  // A vector of a type completed below (std::pair would need it complete here).
  std::vector<Member> members;

  // The last member with this key, as a standard JSON reader would keep.
  const Node* member(std::string_view key) const;
};

struct Member {
  std::string first;  // the key
  Node second;        // the value
};

// A linear scan from the back. It suits the small objects it is used on; the entries object, which
// can be large, is walked in order by readMap instead. The pointer leads into this node's own
// members.
const Node* Node::member(std::string_view key) const {
  for (auto it = members.rbegin(); it != members.rend(); ++it) {
    if (it->first == key) return &it->second;
  }
  return nullptr;
}

// Receives the parser's events and grows the tree under root. stack_ holds the open containers,
// innermost last, and a new value goes into the last one. A handler that returns false stops the
// parse, which is how excessive depth and syntax errors end without an exception.
class NodeBuilder : public nlohmann::json_sax<nlohmann::json> {
 public:
  Node root;

  bool null() override { return add(Node{}); }
  bool boolean(bool) override { return add(make(Node::Kind::Boolean)); }
  bool number_integer(number_integer_t v) override {
    Node n = make(Node::Kind::Integer);
    n.integer = v;
    return add(std::move(n));
  }
  bool number_unsigned(number_unsigned_t v) override {
    Node n = make(Node::Kind::Unsigned);
    n.unsignedValue = v;
    return add(std::move(n));
  }
  bool number_float(number_float_t v, const string_t&) override {
    Node n = make(Node::Kind::Float);
    n.number = v;
    return add(std::move(n));
  }
  bool string(string_t& v) override {
    Node n = make(Node::Kind::String);
    n.text = std::move(v);
    return add(std::move(n));
  }
  bool binary(binary_t&) override { return false; }
  bool start_object(std::size_t) override { return open(Node::Kind::Object); }
  bool key(string_t& k) override {
    // Held until the member's value or opening bracket arrives, which is the next event. place
    // moves it out only when the parent is an object, so array items leave it alone.
    pendingKey_ = std::move(k);
    return true;
  }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override { return open(Node::Kind::Array); }
  bool end_array() override { return close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

 private:
  std::vector<Node*> stack_;
  // Containers open at the same time: the 32nd is still accepted, the 33rd stops the parse.
  static constexpr size_t kMaxDepth = 32;
  std::string pendingKey_;

  static Node make(Node::Kind kind) {
    Node n;
    n.kind = kind;
    return n;
  }
  // Places a finished value into the open container (or as the root) and
  // returns a pointer to where it now lives.
  Node* place(Node&& n, std::string&& key) {
    if (stack_.empty()) {
      root = std::move(n);
      return &root;
    }
    Node* parent = stack_.back();
    if (parent->kind == Node::Kind::Array) {
      parent->items.push_back(std::move(n));
      return &parent->items.back();
    }
    parent->members.push_back(Member{std::move(key), std::move(n)});
    return &parent->members.back().second;
  }
  bool add(Node&& n) {
    place(std::move(n), std::move(pendingKey_));
    return true;
  }
  // Containers are built in place; their address stays valid because no
  // sibling is added to the parent until the container is closed.
  bool open(Node::Kind kind) {
    // A map nests five levels deep; far deeper input is refused before it
    // can exhaust the stack.
    if (stack_.size() >= kMaxDepth) return false;
    stack_.push_back(place(make(kind), std::move(pendingKey_)));
    return true;
  }
  // The parser reports an end only for a container whose start was accepted, so the stack is not
  // empty here.
  bool close() {
    stack_.pop_back();
    return true;
  }
};

std::optional<Node> parseNode(std::string_view json) {
  NodeBuilder builder;
  bool ok = false;
  try {
    // sax_parse is strict by default, so text after the first complete value makes it fail as
    // well.
    ok = nlohmann::json::sax_parse(json.begin(), json.end(), &builder);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  if (!ok) return std::nullopt;
  return std::move(builder.root);
}

// An integral number (an integral float counts, as it does in JavaScript).
std::optional<int64_t> asInteger(const Node* n) {
  // Null is accepted so that the result of member can be passed straight in: a missing member and
  // one of the wrong kind both end as nullopt.
  if (!n) return std::nullopt;
  switch (n->kind) {
    case Node::Kind::Integer: return n->integer;
    case Node::Kind::Unsigned:
      // A larger value would turn negative in the cast and could pass for a different number.
      if (n->unsignedValue > static_cast<uint64_t>(INT64_MAX)) return std::nullopt;
      return static_cast<int64_t>(n->unsignedValue);
    case Node::Kind::Float:
      // 3.0 is read as 3 and 3.5 is refused. The bound lies just under 2^63, about 9.223e18,
      // because converting a double outside the int64_t range is undefined behaviour.
      if (!std::isfinite(n->number) || std::trunc(n->number) != n->number || std::fabs(n->number) >= 9.2e18) {
        return std::nullopt;
      }
      return static_cast<int64_t>(n->number);
    default: return std::nullopt;
  }
}

const std::string* asString(const Node* n) {
  return n && n->kind == Node::Kind::String ? &n->text : nullptr;
}

// The reverse of writeRecord. Required members must be present with the right kind, and unknown
// ones are ignored. Only the shape is checked: a negative start, for example, passes here.
std::optional<VersionRecord> readRecord(const Node& n) {
  if (n.kind != Node::Kind::Object) return std::nullopt;
  VersionRecord r;
  const std::string* digest = asString(n.member("digest"));
  const auto length = asInteger(n.member("length"));
  const Node* occurrences = n.member("occurrences");
  if (!digest || !length || !occurrences || occurrences->kind != Node::Kind::Array) return std::nullopt;
  r.digest = *digest;
  r.length = *length;
  r.occurrences.reserve(occurrences->items.size());
  for (const Node& o : occurrences->items) {
    if (o.kind != Node::Kind::Object) return std::nullopt;
    const auto start = asInteger(o.member("start"));
    const std::string* placeholder = asString(o.member("placeholder"));
    const std::string* value = asString(o.member("value"));
    if (!start || !placeholder || !value) return std::nullopt;
    r.occurrences.push_back({*start, fromUtf8(*placeholder), fromUtf8(*value)});
  }
  // Optional means the member may be missing. An explicit null is a node like any other, fails the
  // kind check and refuses the whole record; source and documentName behave the same way.
  if (const Node* literals = n.member("literals")) {
    if (literals->kind != Node::Kind::Array) return std::nullopt;
    r.literals.emplace();
    for (const Node& l : literals->items) {
      if (l.kind != Node::Kind::Object) return std::nullopt;
      const auto start = asInteger(l.member("start"));
      const std::string* value = asString(l.member("value"));
      if (!start || !value) return std::nullopt;
      r.literals->push_back({*start, fromUtf8(*value)});
    }
  }
  if (const Node* source = n.member("source")) {
    if (!asString(source)) return std::nullopt;
    r.source = source->text;
  }
  if (const Node* name = n.member("documentName")) {
    if (!asString(name)) return std::nullopt;
    r.documentName = fromUtf8(name->text);
  }
  return r;
}

std::optional<SessionMap> readMap(const Node& n) {
  if (n.kind != Node::Kind::Object) return std::nullopt;
  SessionMap map;
  const auto version = asInteger(n.member("version"));
  const Node* entries = n.member("entries");
  if (!version || !entries || entries->kind != Node::Kind::Object) return std::nullopt;
  map.version = *version;
  // Walks the members in file order, so the entries are set in the order they were written.
  for (const auto& [key, e] : entries->members) {
    if (e.kind != Node::Kind::Object) return std::nullopt;
    const std::string* type = asString(e.member("type"));
    const std::string* value = asString(e.member("value"));
    const Node* variants = e.member("variants");
    if (!type || !value || !variants || variants->kind != Node::Kind::Array) return std::nullopt;
    MapEntry entry{*type, fromUtf8(*value), {}};
    entry.variants.reserve(variants->items.size());
    for (const Node& v : variants->items) {
      if (!asString(&v)) return std::nullopt;
      entry.variants.push_back(fromUtf8(v.text));
    }
    map.entries.set(fromUtf8(key), std::move(entry));
  }
  if (const Node* originals = n.member("originals")) {
    if (originals->kind != Node::Kind::Array) return std::nullopt;
    map.originals.emplace();
    for (const Node& r : originals->items) {
      auto record = readRecord(r);
      if (!record) return std::nullopt;
      map.originals->append(std::move(*record));
    }
  }
  if (const Node* current = n.member("currentOriginal")) {
    auto record = readRecord(*current);
    if (!record) return std::nullopt;
    map.currentOriginal = std::move(*record);
  }
  return map;
}

}  // namespace

std::string toJson(const SessionMap& map) {
  StringSink sink;
  // Reserving the exact size means the buffer need not grow while it is filled. Growth would leave
  // old copies of the map's plaintext in freed memory, where the wipe in encryptMap cannot reach
  // them.
  sink.out.reserve(mapJsonBytes(map));
  writeMap(sink, map);
  return std::move(sink.out);
}

size_t mapJsonBytes(const SessionMap& map) {
  // The history's size is kept by the history itself.
  size_t bytes = headJsonBytes(map);
  // 13 is the length of the key with its comma, quotes and colon. The list's brackets and inner
  // commas are part of what the history reports.
  if (map.originals) bytes += 13 + map.originals->jsonBytes();
  // Likewise 19 for the comma, the quoted currentOriginal and the colon; a new key name in
  // writeMap needs a new number here.
  if (map.currentOriginal) bytes += 19 + recordJsonBytes(*map.currentOriginal);
  return bytes;
}

// Measures the record's own braces and contents, without the comma that parts it from a neighbour
// in the history.
size_t recordJsonBytes(const VersionRecord& record) {
  CountSink sink;
  writeRecord(sink, record);
  return sink.bytes;
}

// Covers a map that has neither history nor current record. With version 1 and no entries, the
// head is 25 bytes and the closing brace makes 26.
size_t headJsonBytes(const SessionMap& map) {
  CountSink sink;
  writeHead(sink, map);
  return sink.bytes + 1;  // the map's closing brace
}

// Malformed JSON, a wrong shape and a map that breaks the validity rules all end as nullopt, so a
// caller cannot tell them apart.
std::optional<SessionMap> parseSessionMap(std::string_view json) {
  const auto node = parseNode(json);
  if (!node) return std::nullopt;
  auto map = readMap(*node);
  if (!map || !isValidMap(*map)) return std::nullopt;
  return map;
}

}  // namespace tarvela::mask
