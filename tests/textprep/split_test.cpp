/*
 * Pins how SplitForSynthesis cuts a text into chunks, each with the pause that follows it. The
 * tests pass a text, a primary and a secondary set of break characters with their pauses, and a
 * flag, and ExpectChunks compares the result in order. Cuts come from both sets and from
 * separators inside numbers and addresses. One test joins the chunks to show that no character is
 * lost.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tarnwick_helper.h"

namespace tarnwick_helper {
namespace {

struct Expected {
  std::u16string text;
  std::int32_t pause;
};

void ExpectChunks(const std::vector<TextChunk>& chunks, const std::vector<Expected>& want) {
  ASSERT_EQ(chunks.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(chunks[i].text, want[i].text) << "chunk " << i;
    EXPECT_EQ(chunks[i].pause, want[i].pause) << "chunk " << i;
  }
}

TEST(SplitForSynthesis, CutsAfterBreakCharacters) {
  ExpectChunks(SplitForSynthesis(u"Привет. Как дела?", u".?!", 400, u"", 0, false),
               {{u"Привет.", 400}, {u" Как дела?", 400}});
  // A primary pause of 0 switches the set off: the text stays whole rather than being cut without
  // a pause.
  ExpectChunks(SplitForSynthesis(u"Привет. Как дела?", u".?!", 0, u"", 0, false),
               {{u"Привет. Как дела?", 0}});
  // Dots in a run are not grouped, so two of the chunks are a lone dot.
  ExpectChunks(SplitForSynthesis(u"Готово...", u".", 300, u"", 0, false),
               {{u"Готово.", 300}, {u".", 300}, {u".", 300}});
  ExpectChunks(SplitForSynthesis(u"а, б; в", u".", 400, u",;", 150, false),
               {{u"а,", 150}, {u" б;", 150}, {u" в", 0}});
  // A character of both sets takes the primary pause.
  ExpectChunks(SplitForSynthesis(u"а,б", u",", 400, u",", 150, false), {{u"а,", 400}, {u"б", 0}});
  ExpectChunks(SplitForSynthesis(u"а,б", u",", -1, u",", 150, false), {{u"а,", 150}, {u"б", 0}});
}

TEST(SplitForSynthesis, CutsInsideNumbersAndAddressesWithoutPause) {
  ExpectChunks(SplitForSynthesis(u"10:30", u"", 0, u"", 0, false), {{u"10:", 0}, {u"30", 0}});
  ExpectChunks(SplitForSynthesis(u"3.14", u"", 0, u"", 0, false), {{u"3.14", 0}});
  // The flag turns the dot of 3.14 into a cut; the two dots of v1.2.3 cut even without it.
  ExpectChunks(SplitForSynthesis(u"3.14", u"", 0, u"", 0, true), {{u"3.", 0}, {u"14", 0}});
  ExpectChunks(SplitForSynthesis(u"v1.2.3", u"", 0, u"", 0, false),
               {{u"v1.", 0}, {u"2.", 0}, {u"3", 0}});
  ExpectChunks(SplitForSynthesis(u"www.a.ru.", u".", 500, u"", 0, false),
               {{u"www.", 500}, {u"a.", 500}, {u"ru.", 500}});
  ExpectChunks(SplitForSynthesis(u"см. http://a.b/c", u"", 0, u"", 0, false),
               {{u"см. http:", 0}, {u"/", 0}, {u"/", 0}, {u"a.", 0}, {u"b/", 0}, {u"c", 0}});
}

TEST(SplitForSynthesis, ChunksCoverTheTextExactly) {
  const std::u16string text = u"Итак: 1.2.3, 10-20; http://x.org/a?b=c! Конец...  ";
  const auto chunks = SplitForSynthesis(text, u".!?", 400, u",;:", 200, true);
  std::u16string joined;
  for (std::size_t i = 0; i < chunks.size(); ++i) {
    ASSERT_FALSE(chunks[i].text.empty());
    joined += chunks[i].text;
  }
  EXPECT_EQ(joined, text);
  // The two spaces after the last dot form their own chunk, with pause 0 because no break
  // character ends it.
  EXPECT_EQ(chunks.back().text, u"  ");
  EXPECT_EQ(chunks.back().pause, 0);
}

TEST(SplitForSynthesis, EmptyTextGivesNoChunks) {
  EXPECT_TRUE(SplitForSynthesis(u"", u".", 400, u",", 200, true).empty());
}

}  // namespace
}  // namespace tarnwick_helper
