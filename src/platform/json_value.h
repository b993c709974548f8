// Reading JSON: the one parser behind every reader of the program's own JSON
// files (the walk report, paradata logs). It builds a small tree; each reader
// then checks the shape it expects and names the line of a misfit.
#ifndef PXVIEW_PLATFORM_JSON_VALUE_H_
#define PXVIEW_PLATFORM_JSON_VALUE_H_

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace px {

struct JsonValue {
  enum Type { kNull, kBool, kNumber, kString, kArray, kObject } type = kNull;
  bool boolean = false;
  double number = 0;
  // Numbers written without fraction or exponent that fit: their exact value.
  bool is_integer = false;
  long long integer = 0;
  std::u16string text;
  std::vector<JsonValue> items;
  std::vector<std::pair<std::string, JsonValue>> members;
  int line = 1;  // where the value starts, counted from the text's first line

  // The member named `key`, null when there is none.
  const JsonValue* Member(const std::string& key) const;
};

// Parses `text` as one JSON value. False with `problem` set to "line N: what"
// when it is not JSON, nests deeper than `max_depth`, or has more than blanks
// after the value ("text after <what_it_is>").
bool ParseJson(std::string_view text, JsonValue* value, std::string* problem, int max_depth,
               const std::string& what_it_is);

// A number as JSON text: whole numbers without a fraction, others in the
// shortest form that reads back to the same double.
std::string JsonNumber(double number);

}  // namespace px

#endif  // PXVIEW_PLATFORM_JSON_VALUE_H_
