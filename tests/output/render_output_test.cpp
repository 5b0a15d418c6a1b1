/*
 * Checks that renderOutput() returns Markdown unchanged as UTF-8 bytes, strips markup and ends
 * with a line break for plain text, and throws for a format it does not know.
 */
#include "output/render_output.h"

#include <gtest/gtest.h>

#include "core/failure.h"
#include "output/output_formats.h"

using namespace tarvela;

TEST(RenderOutput, MarkdownIsByteIdenticalAndTextDropsMarkup) {
  std::u16string md = u"<!-- parte 1 di 2 -->\n# Citt\u00E0\n\n**x** \U0001F600";
  auto m = renderOutput(md, "md", u"doc");
  EXPECT_EQ(m.bytes, "<!-- parte 1 di 2 -->\n# Citt\xC3\xA0\n\n**x** \xF0\x9F\x98\x80");
  EXPECT_EQ(m.text, md);
  EXPECT_EQ(m.mime, "text/markdown;charset=utf-8");
  auto t = renderOutput(md, "txt", u"doc");
  EXPECT_EQ(t.text, u"Citt\u00E0\n\nx \U0001F600\n");
  EXPECT_EQ(t.mime, "text/plain;charset=utf-8");
  // This type has no charset, unlike the one renderOutput() returns.
  EXPECT_EQ(plainMime("md"), "text/markdown");
  EXPECT_THROW(renderOutput(md, "rtf", u"doc"), Failure);
}
