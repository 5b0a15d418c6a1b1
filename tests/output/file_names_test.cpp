/*
 * Checks the names given to produced files, built from a base name, a language-dependent word and
 * an extension.
 */
#include "output/file_names.h"

#include <gtest/gtest.h>

using namespace tarvela;

TEST(FileNames, ProducedNamesInBothLanguages) {
  EXPECT_EQ(baseName(u"contratto.v2.pdf"), u"contratto.v2");
  EXPECT_EQ(baseName(u"README"), u"README");
  EXPECT_EQ(preparedFileName(u"contratto", "md", 1, 1, Language::en), u"contratto.tarvela.md");
  // The part number appears when there are several parts; 1 of 1 above has none.
  EXPECT_EQ(preparedFileName(u"contratto", "txt", 2, 3, Language::en), u"contratto.tarvela.part-2.txt");
  EXPECT_EQ(preparedFileName(u"contratto", "txt", 2, 3, Language::it), u"contratto.tarvela.parte-2.txt");
  EXPECT_EQ(receiptFileName(u"contratto", "json", Language::it), u"contratto.ricevuta.json");
  EXPECT_EQ(mapFileName(u"contratto", Language::en), u"contratto.tarvela-map.json");
  // An empty base falls back to a default word, which differs between map and restored files.
  EXPECT_EQ(mapFileName(u"", Language::it), u"Tarvela.tarvela-mappa.json");
  EXPECT_EQ(restoredFileName(u"risposta-ai.txt", "md", Language::en), u"risposta-ai-restored.md");
  EXPECT_EQ(restoredFileName(u"", "docx", Language::it), u"risposta-ripristinato.docx");
}
