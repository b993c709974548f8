#include "presentation/markup.h"

#include <gtest/gtest.h>

#include "platform/text.h"

namespace px {
namespace {

struct MarkupCase {
  std::u16string markup;
  std::u16string plain;
};

TEST(MarkupToPlain, ConvertsMarkupInItsFixedOrder) {
  const MarkupCase cases[] = {
      // entities and ampersands: "&&" shows one ampersand, a lone "&" underlines
      {u"Salz &amp; Pfeffer", u"Salz && Pfeffer"},
      {u"Tom & Jerry", u"Tom && Jerry"},
      {u"A&B", u"A&B"},
      {u"a&nbsp;b", u"a b"},
      {u"&nbsp;x&nbsp;", u"x"},
      // numeric references
      {u"&#1573;&#1604;&#1594;&#1575;&#1569;", u"\u0625\u0644\u063A\u0627\u0621"},
      {u"&#252;ber", u"\u00FCber"},
      {u"&#6x5;", u"A"},             // other characters between the digits are ignored
      {u"&#65601;", u"A"},           // 65601 wraps to 65 in 16 bits
      {u"x &#65", u"x &#65"},        // no closing ";": left as it is
      {u"&#65&#66;", u"\u19A6"},     // the first ";" closes the first reference: 6566
      {u"&#38;amp;", u"&&"},         // a decoded "&" takes part in the later steps
      {u"&#60;b&#62;fett", u"fett"}, // so does a decoded tag
      // line breaks and quotes
      {u"eins<br>zwei<br />drei<br/>vier", u"eins\r\nzwei\r\ndrei\r\nvier"},
      {u"say \\\"hi\\\"", u"say \"hi\""},
      {u"a\\b", u"a\\b"},
      // tags: lower case only
      {u"<b>fett</b> und <u>unter</u>", u"fett und unter"},
      {u"<B>x</B>", u"<B>x< / B>"},
      // slashes get one blank on each side
      {u"a/b", u"a / b"},
      {u"a / b", u"a / b"},
      {u"ja/nein/egal", u"ja / nein / egal"},
      // trimming
      {u" \t Text\r\n", u"Text"},
      {u"<br>", u""},
      {u"", u""},
  };
  for (const MarkupCase& c : cases) {
    EXPECT_EQ(MarkupToPlain(c.markup), c.plain) << Utf16ToUtf8(c.markup);
  }
}

TEST(MarkupEncode, KeepsPrintableAsciiAndReferencesEverythingElse) {
  const MarkupCase cases[] = {
      {u"M\u00FCller", u"M&#252;ller"},
      {u"a\nb", u"a&#10;b"},
      {u"\r\t", u"&#13;&#9;"},
      {u"A & B", u"A &amp; B"},
      {u" ~!<>;#", u" ~!<>;#"},
      {u"\u007F\u20AC", u"&#127;&#8364;"},
      {u"\U0001F600", u"&#55357;&#56832;"},  // unit by unit
      {u"", u""},
  };
  for (const MarkupCase& c : cases) {
    EXPECT_EQ(MarkupEncode(c.markup), c.plain) << Utf16ToUtf8(c.markup);
  }
}

TEST(MarkupEncode, ReferencesDecodeBackToTheSameUnits) {
  std::u16string text = u"Gr\u00FC\u00DFe\n\u0625\U0001F600\u00A0x";
  EXPECT_EQ(MarkupToPlain(MarkupEncode(text)), text);
}

TEST(MarkupDecode, GivesBackWhatMarkupEncodeWasGiven) {
  const std::u16string texts[] = {
      u"Gr\u00FC\u00DFe \U0001F600 & more", u"A &amp; B", u"&#65; stays a reference", u"&&#;&", u"<b>x</b>;",
      u"\r\n\t", u"",
  };
  for (const std::u16string& text : texts) {
    EXPECT_EQ(MarkupDecode(MarkupEncode(text)), text) << Utf16ToUtf8(text);
  }
}

TEST(MarkupDecode, LeavesWhatIsNoReferenceAsItIs) {
  const MarkupCase cases[] = {
      {u"&#55357;&#56832;", u"\U0001F600"},  // two halves make one character
      {u"&#;", u"&#;"},
      {u"&#12a;", u"&#12a;"},
      {u"&#99999;", u"&#99999;"},  // beyond 16 bits: not from MarkupEncode
      {u"&#65", u"&#65"},
      {u"&amp;#65;", u"&#65;"},    // a decoded ampersand starts nothing
  };
  for (const MarkupCase& c : cases) EXPECT_EQ(MarkupDecode(c.markup), c.plain) << Utf16ToUtf8(c.markup);
}

TEST(MarkupToLabel, IsOneLineOfPlainTextWithSlashesAndAmpersandsAsWritten) {
  const MarkupCase cases[] = {
      {u"  How <b>often</b> do you buy?  ", u"How often do you buy?"},
      {u"Salz &amp; Pfeffer / Senf", u"Salz & Pfeffer / Senf"},
      {u"Tom & Jerry", u"Tom & Jerry"},
      {u"line<br>next<br/>last", u"line next last"},
      {u"Gr&#252;&#223;e&nbsp;\\\"x\\\"", u"Gr\u00FC\u00DFe \"x\""},
      {u"<B>upper</B>", u"<B>upper</B>"},
  };
  for (const MarkupCase& c : cases) EXPECT_EQ(MarkupToLabel(c.markup), c.plain) << Utf16ToUtf8(c.markup);
}

}  // namespace
}  // namespace px
