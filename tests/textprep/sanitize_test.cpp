#include "stages/sanitize.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "tarnwick_helper.h"

namespace tarnwick_helper {
namespace {

struct SanitizeCase {
  std::u16string in;
  std::u16string out;
};

TEST(SanitizeInput, CleansMarkupInvisiblesControlsAndSpaces) {
  const SanitizeCase cases[] = {
      {u"", u""},
      {u"a<b>c", u"a c"},
      {u"x > y", u"x y"},
      {u"<p> <br/>\u200B\uFEFF </p>", u""},
      {u"при\u00ADвет", u"привет"},  // soft hyphen joins the halves
      {u"a\t\u00A0\n b", u"a b"},
      {u"a\u202Fb\rc", u"a b c"},
      {u"a\u2801b", u"a b"},  // Braille pattern
      {u"a\u2900b", u"a\u2900b"},
      {u"a\u0007b\u001Bc\u007Fd", u"abc\u007Fd"},
      {u"a\u000B\u000Cb", u"ab"},
      {u"a\u0080b", u"a\u0080b"},
      {u"a\u2003b\u3000c", u"a\u2003b\u3000c"},  // other spaces stay inside
      {u"\u2010\u2028\u2029", u"\u2010\u2028\u2029"},
      {u"f(x)", u"f(x)"},
      {std::u16string(u"a\0b", 3), u"ab"},  // NUL is a control like the rest
      {std::u16string{0xD800, u'x', 0xDFFF},
       std::u16string{0xD800, u'x', 0xDFFF}},  // lone surrogates are units too
  };
  for (const auto& c : cases) EXPECT_EQ(SanitizeInput(c.in, false), c.out);
}

TEST(SanitizeInput, ParenthesesBecomeSpacesOnlyWhenAsked) {
  EXPECT_EQ(SanitizeInput(u"f(x)", true), u"f x");
  EXPECT_EQ(SanitizeInput(u"(a)", true), u"a");
}

TEST(StripTags, UnclosedTagDropsNothing) {
  // A '<' with no '>' after it turns into a space and keeps the rest: code
  // such as a loop header must be spoken whole.
  EXPECT_EQ(SanitizeInput(u"a<b", false), u"a b");
  EXPECT_EQ(SanitizeInput(u"for (i = 0; i<n; i++)", false), u"for (i = 0; i n; i++)");
  EXPECT_EQ(SanitizeInput(u"a<b>c<d", false), u"a c d");
  EXPECT_EQ(StripTags(u"a<b>c"), u"a  c");
  EXPECT_EQ(StripTags(u"<<x>y"), u"   y");
  EXPECT_EQ(StripTags(u"x>y<z>w<v"), u"x y  w v");
}

TEST(IsTransparentFormat, MatchesExactlyTheInvisibleFormatCharacters) {
  for (char16_t c : {0x00AD, 0x034F, 0x061C, 0x200B, 0x200F, 0x202A, 0x202E, 0x2060, 0x2065, 0x206F,
                     0xFE00, 0xFE0F, 0xFEFF}) {
    EXPECT_TRUE(IsTransparentFormat(c)) << std::hex << int(c);
  }
  for (char16_t c : {0x0000, 0x00A0, 0x200A, 0x2010, 0x2028, 0x2029, 0x202F, 0x205F, 0x2070, 0xFDFF,
                     0xFE10, 0xFEFE, 0xFFFF}) {
    EXPECT_FALSE(IsTransparentFormat(c)) << std::hex << int(c);
  }
}

TEST(CollapseSpaces, MergesTabLineBreakAndSpaceRunsAndTrims) {
  EXPECT_EQ(CollapseSpaces(u" \t a \r\n\n b  "), u"a b");
  EXPECT_EQ(CollapseSpaces(u"a\u000Bb"), u"a\u000Bb");  // not a collapsing unit
}

TEST(CollapseSpaces, TrimsWhatTheLocaleCallsSpaceAtTheEnds) {
  const std::string saved = std::setlocale(LC_ALL, nullptr);
  ASSERT_NE(std::setlocale(LC_ALL, "C.UTF-8"), nullptr);
  EXPECT_EQ(SanitizeInput(u"\u3000a\u3000b\u3000", false), u"a\u3000b");
  std::setlocale(LC_ALL, saved.c_str());
}

}  // namespace
}  // namespace tarnwick_helper
