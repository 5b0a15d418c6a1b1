// Documents written by different producers give the same Markdown.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "core/utf.h"
#include "ingest/docx/docx_to_markdown.h"

namespace tarvela {
namespace {

// A missing file is reported but does not stop the function, which then returns an empty string.
// Binary mode keeps the ZIP bytes unchanged.
std::string readProducerFixture(const std::string& name) {
  std::ifstream in(std::string(TARVELA_TEST_DATA) + "/data/producers/" + name, std::ios::binary);
  EXPECT_TRUE(in.good()) << name;
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The numbered list starts at 5, so real Word numbers are needed. In the nested list the first
// inner item stands without a marker below "Obblighi del fornitore".
const char* const kExpected =
    "# Disposizioni generali\n\n"
    "Il servizio è prestato da **Lumetra Sistemi S.r.l.** con _cura_ & attenzione.\n\n"
    "## Priorità\n\n"
    "5. fermo totale;\n6. fermo parziale;\n7. anomalia.\n\n"
    "- rapporti di intervento;\n- certificati di collaudo.\n\n"
    "- Obblighi del fornitore\ngarantire la reperibilità;\n- tenere un registro.\n\n- Obblighi del cliente\n\n"
    "|Voce|Tariffa|\n|-|-|\n|Intervento|€ 65,00|\n|Trasferta|€ 0,45/km|\n\n"
    "Ultimo aggiornamento: 18 marzo 2024.";

// Naming the file in the message tells which producer's document differs.
TEST(Producers, PandocAndLibreOfficeGiveTheSameText) {
  for (const char* file : {"pandoc.docx", "libreoffice.docx"}) {
    EXPECT_EQ(toUtf8(docxToMarkdown(readProducerFixture(file))), kExpected) << file;
  }
}

}  // namespace
}  // namespace tarvela
