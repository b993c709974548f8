/*
 * Splits comma-separated argument text into a page and a name or number. The answer and row
 * parsers share ParseQuotedHead, which insists on a page in apostrophes, while ParseValueArgument
 * simply cuts at the first comma. A parser that returns false may already have filled part of its
 * output, so the result counts only after true.
 */
#include "survey/builtin_arguments.h"

#include "items/item.h"
#include "items/item_strings.h"
#include "platform/strings.h"

namespace px {
namespace {

constexpr size_t npos = std::u16string::npos;

// The quoted page name at the start of the choice functions' arguments and
// the first two commas after it (the second may be missing: npos).
struct QuotedHead {
  std::u16string page;
  size_t c1 = npos;
  size_t c2 = npos;
};

bool ParseQuotedHead(const std::u16string& text, QuotedHead* head) {
  size_t open = text.find(u'\'');
  if (open == npos) return false;
  size_t close = text.find(u'\'', open + 1);
  if (close == npos) return false;
  head->page = text.substr(open + 1, close - open - 1);
  // Searching behind the closing apostrophe keeps a comma inside the page name from acting as a
  // separator.
  head->c1 = text.find(u',', close + 1);
  if (head->c1 == npos) return false;
  head->c2 = text.find(u',', head->c1 + 1);
  return true;
}

// Both separators are left out: "a,b,c" with 1 and 3 gives "b". Requires from < to.
std::u16string Between(const std::u16string& text, size_t from, size_t to) {
  return text.substr(from + 1, to - from - 1);
}

}  // namespace

bool ParseAnswerArgument(const std::u16string& text, AnswerArgument* out) {
  QuotedHead head;
  if (!ParseQuotedHead(text, &head)) return false;
  out->page = head.page;
  // One comma means the name form: "'P1', 'Q2'" gives page P1 and name Q2, while "'P1', c, 3"
  // selects a checkbox by position.
  out->by_name = head.c2 == npos;
  if (out->by_name) {
    out->name = Trim(RemoveChars(text.substr(head.c1 + 1), u"'"));
    return true;
  }
  std::u16string letter = Trim(Between(text, head.c1, head.c2));
  if (letter == u"c") {
    out->kind = kItemCheckbox;
  } else if (letter == u"o") {
    out->kind = kItemOption;
  } else {
    return false;
  }
  out->position = ParseInt(text.substr(head.c2 + 1));
  return true;
}

bool ParseRowCheckArgument(const std::u16string& text, RowCheckArgument* out) {
  QuotedHead head;
  if (!ParseQuotedHead(text, &head) || head.c2 == npos) return false;
  out->page = head.page;
  std::u16string second = Between(text, head.c1, head.c2);
  // Scripts write a blank after the comma, so a name's opening apostrophe is
  // not the first character.
  out->by_name = second.find(u'\'', 1) != npos;
  // Strips the apostrophes only after by_name was decided from them.
  second = Trim(RemoveChars(second, u"'"));
  if (out->by_name) {
    out->row_name = second;
  } else {
    out->row = ParseInt(second);
  }
  out->column = ParseInt(text.substr(head.c2 + 1));
  return true;
}

bool ParseValueArgument(const std::u16string& text, ValueArgument* out) {
  size_t comma = text.find(u',');
  if (comma == npos || comma == 0) return false;
  out->page = RemoveChars(text.substr(0, comma), u"'");
  // Blanks go first so that a name's apostrophe lands at index 0 for the next test; blanks inside
  // the name vanish too.
  std::u16string rest = RemoveChars(text.substr(comma + 1), u" ");
  out->by_name = !rest.empty() && rest[0] == u'\'';
  if (out->by_name) {
    out->name = RemoveChars(rest, u"'");
  } else {
    out->position = ParseInt(rest);
  }
  return true;
}

// Accepts any text, even an empty one, and keeps its blanks.
std::u16string ParsePageNrArgument(const std::u16string& text) { return RemoveChars(text, u"'"); }

}  // namespace px
