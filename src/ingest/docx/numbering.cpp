/*
 * Loads list definitions into two maps, abstract definitions and instances, and answers questions
 * about a paragraph's level from them. `read` fills both maps in one walk, and the order of the
 * two kinds in the part does not matter because they are joined only in `lookup`. `counterKey` and
 * `restartsLevel` work on the result of `lookup`. The pointers handed out lead into the maps, so
 * they must not outlive the `Numbering`.
 */
#include "ingest/docx/numbering.h"

namespace tarvela::docx {
namespace {

// The caller must have entered `lvl` into `scope`, as both callers do; otherwise a prefix declared
// on `lvl` itself would not resolve.
NumberingLevel readLevel(NamespaceScope& scope, pugi::xml_node lvl) {
  NumberingLevel level;
  level.ilvl = scope.wordAttribute(lvl, "ilvl");
  level.start = scope.wordChildValue(lvl, "start");
  level.numFmt = scope.wordChildValue(lvl, "numFmt");
  level.lvlText = scope.wordChildValue(lvl, "lvlText");
  return level;
}

// Collects w:abstractNum and w:num wherever they appear in the part.
class NumberingReader {
 public:
  std::unordered_map<std::string, AbstractNumbering> abstracts;
  std::unordered_map<std::string, NumberingInstance> instances;

  // The two readers go through the children themselves, so false keeps the walk from descending
  // into a definition again. Other elements return true, which is how nested definitions are
  // found.
  bool enter(pugi::xml_node node, NamespaceScope& scope) {
    if (scope.isWord(node, "abstractNum")) {
      readAbstract(node, scope);
      return false;
    }
    if (scope.isWord(node, "num")) {
      readInstance(node, scope);
      return false;
    }
    return true;
  }
  void leave(pugi::xml_node, NamespaceScope&) {}

 private:
  void readAbstract(pugi::xml_node node, NamespaceScope& scope) {
    AbstractNumbering definition;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
      if (child.type() != pugi::node_element) continue;
      ScopedElement entered(scope, child);
      if (scope.isWord(child, "lvl")) {
        definition.levels.push_back(readLevel(scope, child));
      } else if (scope.isWord(child, "numStyleLink") && definition.numStyleLink.empty()) {
        definition.numStyleLink = scope.wordAttribute(child, "val");
      }
    }
    // `emplace` does not replace an existing entry, which makes the first of several definitions
    // with the same id count.
    abstracts.emplace(std::string(scope.wordAttribute(node, "abstractNumId")), std::move(definition));
  }

  void readInstance(pugi::xml_node node, NamespaceScope& scope) {
    NumberingInstance instance;
    instance.abstractNumId = scope.wordChildValue(node, "abstractNumId");
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
      if (child.type() != pugi::node_element) continue;
      ScopedElement entered(scope, child);
      if (!scope.isWord(child, "lvlOverride")) continue;
      LevelOverride levelOverride;
      levelOverride.ilvl = scope.wordAttribute(child, "ilvl");
      levelOverride.startOverride = scope.wordChildValue(child, "startOverride");
      // `wordChild` has left the child's scope again when it returns, so the level must be entered
      // anew before it is read.
      if (const pugi::xml_node lvl = scope.wordChild(child, "lvl")) {
        ScopedElement enteredLevel(scope, lvl);
        levelOverride.level = readLevel(scope, lvl);
      }
      instance.overrides.push_back(std::move(levelOverride));
    }
    instances.emplace(std::string(scope.wordAttribute(node, "numId")), std::move(instance));
  }
};

}  // namespace

Numbering Numbering::read(const pugi::xml_document& part) {
  NamespaceScope scope;
  NumberingReader reader;
  walkElements(part, scope, reader);
  Numbering numbering;
  numbering.abstracts_ = std::move(reader.abstracts);
  numbering.instances_ = std::move(reader.instances);
  return numbering;
}

const NumberingInstance* Numbering::instance(const std::string& numId) const {
  const auto it = instances_.find(numId);
  return it == instances_.end() ? nullptr : &it->second;
}

const AbstractNumbering* Numbering::abstractNumbering(const std::string& abstractNumId) const {
  const auto it = abstracts_.find(abstractNumId);
  return it == abstracts_.end() ? nullptr : &it->second;
}

// Levels are compared as strings, and the first match wins among overrides and definitions alike.
// For an instance that points to abstract "0" and overrides level "0" with only a start of "5",
// the result holds that override together with the level definition of abstract "0".
Numbering::Lookup Numbering::lookup(const std::string& numId, const std::string& level) const {
  Lookup result;
  result.instance = instance(numId);
  if (result.instance == nullptr) return result;
  for (const LevelOverride& levelOverride : result.instance->overrides) {
    if (levelOverride.ilvl == level) {
      result.levelOverride = &levelOverride;
      break;
    }
  }
  // A level inside the override replaces the abstract one whole; values it lacks stay "" and are
  // not filled in from the abstract definition.
  if (result.levelOverride != nullptr && result.levelOverride->level) {
    result.definition = &*result.levelOverride->level;
    return result;
  }
  if (const AbstractNumbering* definition = abstractNumbering(result.instance->abstractNumId)) {
    for (const NumberingLevel& candidate : definition->levels) {
      if (candidate.ilvl == level) {
        result.definition = &candidate;
        break;
      }
    }
  }
  return result;
}

// The two prefixes keep an abstract id and an instance id with the same digits apart. Instances 1
// and 4 that both point to abstract 2 share the key "abstract:2".
std::string Numbering::counterKey(const Lookup& lookup, const std::string& numId) const {
  if (lookup.instance != nullptr && abstractNumbering(lookup.instance->abstractNumId) != nullptr) {
    return "abstract:" + lookup.instance->abstractNumId;
  }
  return "num:" + numId;
}

// An override that names a level but holds neither a start nor a w:lvl changes nothing, so the
// count goes on.
bool Numbering::restartsLevel(const Lookup& lookup) {
  return lookup.levelOverride != nullptr && (lookup.levelOverride->level || !lookup.levelOverride->startOverride.empty());
}

}  // namespace tarvela::docx
