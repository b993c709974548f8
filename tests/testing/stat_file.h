// Reads a Stata or SPSS file back through ReadStat's own reader, so tests
// see what an analyst's program sees: variables with their labels and value
// labels, and every cell as text.
#ifndef PXVIEW_TESTS_TESTING_STAT_FILE_H_
#define PXVIEW_TESTS_TESTING_STAT_FILE_H_

#include <readstat.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace px::testing {

// Parsing fills one StatFile through three callbacks, and the lookups then search that result by
// name. The variable callback has to run before the value callback, because the number of
// variables sets the width of every row. Column gives the index shared by `variables` and the
// cells of a row, and Cell and Label build on it. A failed lookup gives -1 or a text in angle
// brackets instead of ending the test.
struct StatFile {
  struct Variable {
    // `label_set` is the key into `value_labels`, so variables can share one set; it is empty when
    // the variable has none.
    std::string name, label, format, label_set;
    bool text = false;
  };
  std::vector<Variable> variables;
  std::map<std::string, std::map<int, std::string>> value_labels;  // label set -> value -> label
  std::vector<std::vector<std::string>> rows;                      // "" for missing numbers
  std::string error;

  int Column(const std::string& name) const {
    for (size_t i = 0; i < variables.size(); ++i) {
      if (variables[i].name == name) return static_cast<int>(i);
    }
    return -1;
  }
  // The cell of `name` in the row whose `key` column holds `key_value`; "<none>" without one.
  std::string Cell(const std::string& key, const std::string& key_value, const std::string& name) const {
    int k = Column(key), c = Column(name);
    // The first matching row wins when `key_value` occurs more than once.
    for (const auto& row : rows) {
      if (k >= 0 && c >= 0 && row[k] == key_value) return row[c];
    }
    return "<none>";
  }
  // The value label of variable `name` for `value`.
  std::string Label(const std::string& name, int value) const {
    int c = Column(name);
    if (c < 0) return "<no variable>";
    auto set = value_labels.find(variables[c].label_set);
    if (set == value_labels.end()) return "<no labels>";
    auto label = set->second.find(value);
    return label == set->second.end() ? "<no label>" : label->second;
  }
};

inline StatFile ReadStatFile(const std::string& path, bool stata) {
  StatFile file;
  readstat_parser_t* parser = readstat_parser_init();
  // The lambdas capture nothing, since ReadStat takes plain function pointers; the StatFile
  // reaches them as `ctx`.
  readstat_set_variable_handler(parser, [](int, readstat_variable_t* v, const char* labels, void* ctx) -> int {
    auto* f = static_cast<StatFile*>(ctx);
    const char* label = readstat_variable_get_label(v);
    const char* format = readstat_variable_get_format(v);
    f->variables.push_back({readstat_variable_get_name(v), label ? label : "", format ? format : "",
                            labels ? labels : "", readstat_variable_get_type_class(v) == READSTAT_TYPE_CLASS_STRING});
    return READSTAT_HANDLER_OK;
  });
  readstat_set_value_handler(parser, [](int obs, readstat_variable_t* v, readstat_value_t value, void* ctx) -> int {
    auto* f = static_cast<StatFile*>(ctx);
    // `obs` counts from 0, so with no rows yet, observation 0 grows the list to one row of empty
    // cells.
    if (static_cast<int>(f->rows.size()) <= obs) f->rows.resize(obs + 1, std::vector<std::string>(f->variables.size()));
    std::string text;
    if (readstat_value_type_class(value) == READSTAT_TYPE_CLASS_STRING) {
      const char* s = readstat_string_value(value);
      text = s ? s : "";
    } else if (!readstat_value_is_system_missing(value)) {
      char number[64];
      // Fifteen significant digits hide binary rounding: 3.0 becomes "3" and 0.1 becomes "0.1".
      std::snprintf(number, sizeof number, "%.15g", readstat_double_value(value));
      text = number;
    }
    f->rows[obs][readstat_variable_get_index(v)] = text;
    return READSTAT_HANDLER_OK;
  });
  readstat_set_value_label_handler(parser, [](const char* set, readstat_value_t value, const char* label, void* ctx) -> int {
    static_cast<StatFile*>(ctx)->value_labels[set][readstat_int32_value(value)] = label;
    return READSTAT_HANDLER_OK;
  });
  readstat_error_t error =
      stata ? readstat_parse_dta(parser, path.c_str(), &file) : readstat_parse_sav(parser, path.c_str(), &file);
  // What was read before the error stays in `file`, so check `error` before relying on the rows.
  if (error != READSTAT_OK) file.error = readstat_error_message(error);
  readstat_parser_free(parser);
  return file;
}

}  // namespace px::testing

#endif  // PXVIEW_TESTS_TESTING_STAT_FILE_H_
