// Numbering: Word's list definitions, read from the numbering part.
//
// A numbered paragraph names a numbering instance (w:num, by w:numId) and a
// level (w:ilvl). The instance points to an abstract definition
// (w:abstractNum) holding one definition per level (w:lvl) and may override
// single levels (w:lvlOverride: a new start value, or a whole new level).
// Values are kept as the strings the part holds; "" stands for an absent
// element or attribute. When ids repeat, the first definition counts.
//
// Thread-safety: immutable once read.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "ingest/docx/word_xml.h"

namespace tarvela::docx {

struct NumberingLevel {
  std::string ilvl;     // the level's w:ilvl attribute
  std::string start;    // value of w:start
  std::string numFmt;   // value of w:numFmt ("decimal", "bullet", "lowerLetter", …)
  std::string lvlText;  // value of w:lvlText ("%1.", "Art. %1", …)
};

struct LevelOverride {
  std::string ilvl;                     // the override's w:ilvl attribute
  std::string startOverride;            // value of w:startOverride
  std::optional<NumberingLevel> level;  // its own w:lvl, when present
};

struct NumberingInstance {
  std::string abstractNumId;  // value of w:abstractNumId
  std::vector<LevelOverride> overrides;
};

struct AbstractNumbering {
  std::vector<NumberingLevel> levels;
  std::string numStyleLink;  // value of w:numStyleLink: the definition lives with a list style
};

class Numbering {
 public:
  // Reads a numbering part; a part without definitions gives an empty Numbering.
  static Numbering read(const pugi::xml_document& part);

  const NumberingInstance* instance(const std::string& numId) const;
  const AbstractNumbering* abstractNumbering(const std::string& abstractNumId) const;

  // The level definition of (numId, level) and the override of that level:
  // the override's own w:lvl if it has one, else the abstract definition's
  // level whose w:ilvl equals `level`. `definition` is null when neither
  // exists; both are null when the instance does not exist.
  struct Lookup {
    const NumberingInstance* instance = nullptr;
    const LevelOverride* levelOverride = nullptr;
    const NumberingLevel* definition = nullptr;
  };
  Lookup lookup(const std::string& numId, const std::string& level) const;

  // The count a numbered paragraph belongs to. Word counts per abstract
  // definition: instances sharing one continue each other (producers write a
  // list's first item under an instance that restarts it and the rest under
  // another), and an instance that overrides the level restarts the count
  // where it is first used. An instance without an abstract definition
  // counts alone.
  std::string counterKey(const Lookup& lookup, const std::string& numId) const;
  // True when the instance's override of the level sets a start (its own
  // w:startOverride or w:lvl).
  static bool restartsLevel(const Lookup& lookup);

  bool empty() const { return instances_.empty(); }

 private:
  std::unordered_map<std::string, AbstractNumbering> abstracts_;
  std::unordered_map<std::string, NumberingInstance> instances_;
};

}  // namespace tarvela::docx
