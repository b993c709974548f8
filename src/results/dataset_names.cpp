/*
 * Turns arbitrary item names into variable names. DatasetNames passes each one through
 * ValidDatasetName, which cleans, prefixes and cuts it and then checks for reserved words, and
 * settles clashes with a number. Clashes are looked up in lower case, while the names returned
 * keep their case and the order of `wanted`.
 */
#include "results/dataset_names.h"

#include <set>

namespace px {
namespace {

// Folding A to Z is enough, as valid names hold ASCII only.
std::u16string Lower(std::u16string_view text) {
  std::u16string lower(text);
  for (char16_t& c : lower) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  }
  return lower;
}

bool IsReserved(std::u16string_view name) {
  // Stata's reserved words (those beginning with "_" cannot occur here) and SPSS's.
  static const std::set<std::u16string> kReserved = {
      u"byte", u"double", u"float", u"if", u"in",  u"int", u"long", u"strl", u"using", u"with",
      u"all",  u"and",    u"by",    u"eq", u"ge",  u"gt",  u"le",   u"lt",   u"ne",    u"not",
      u"or",   u"to"};
  std::u16string lower = Lower(name);
  if (kReserved.count(lower)) return true;
  // Stata's str1 ... str2045 (any digits, to be safe).
  if (lower.size() > 3 && lower.compare(0, 3, u"str") == 0) {
    // "STR12" counts as reserved, "str" and "str1a" do not.
    for (size_t i = 3; i < lower.size(); ++i) {
      if (lower[i] < u'0' || lower[i] > u'9') return false;
    }
    return true;
  }
  return false;
}

// nullptr means the character has no spelling here and the caller decides what becomes of it.
const char16_t* SpeltOut(char16_t c) {
  switch (c) {
    case u'\u00E4': return u"ae";
    case u'\u00F6': return u"oe";
    case u'\u00FC': return u"ue";
    case u'\u00C4': return u"Ae";
    case u'\u00D6': return u"Oe";
    case u'\u00DC': return u"Ue";
    case u'\u00DF': return u"ss";
    default: return nullptr;
  }
}

bool IsNameCharacter(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
}

}  // namespace

std::u16string ValidDatasetName(std::u16string_view wanted) {
  std::u16string name;
  for (char16_t c : wanted) {
    if (const char16_t* spelt = SpeltOut(c)) {
      name += spelt;
    } else if (IsNameCharacter(c)) {
      name += c;
    } else if (!name.empty() && name.back() != u'_') {
      // Skipped at the start and after a "_", so "a - b" becomes "a_b".
      name += u'_';
    }
  }
  size_t first = name.find_first_not_of(u'_');
  name = first == std::u16string::npos ? u"" : name.substr(first);
  while (!name.empty() && name.back() == u'_') name.pop_back();
  if (name.empty() || !((name[0] >= u'a' && name[0] <= u'z') || (name[0] >= u'A' && name[0] <= u'Z'))) {
    // "1. Größe" is "1_Groesse" by now and becomes "v1_Groesse".
    name = u"v" + name;
  }
  // The cut comes after the "v", which counts towards the limit, and may leave a "_" at the end
  // for the next loop to drop.
  if (name.size() > kMaxDatasetNameLength) name.resize(kMaxDatasetNameLength);
  while (name.size() > 1 && name.back() == u'_') name.pop_back();
  if (IsReserved(name)) name = u"v_" + name;
  return name;
}

std::vector<std::u16string> DatasetNames(const std::vector<std::u16string>& wanted) {
  std::vector<std::u16string> names;
  std::set<std::u16string> taken;  // lower case
  names.reserve(wanted.size());
  for (const std::u16string& w : wanted) {
    std::u16string name = ValidDatasetName(w);
    for (int n = 2; taken.count(Lower(name)); ++n) {
      std::u16string suffix = u"_";
      for (char ch : std::to_string(n)) suffix += static_cast<char16_t>(ch);
      // The stem is taken afresh for each n, so suffixes do not pile up: Age, age, AGE give Age,
      // age_2, AGE_3. With "_10" at most 29 characters of the stem stay.
      std::u16string stem = ValidDatasetName(w);
      stem.resize(std::min(stem.size(), kMaxDatasetNameLength - suffix.size()));
      name = stem + suffix;
    }
    taken.insert(Lower(name));
    names.push_back(name);
  }
  return names;
}

}  // namespace px
