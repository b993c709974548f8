/*
 * Turns a loaded survey into dataset columns and a map from node id to the column its answers
 * fill. DatasetSchemaOf feeds the pages to a SchemaBuilder in survey order, then the position
 * targets, and finally takes the schema out. The builder carries state from call to call:
 * question_ is the text that new columns copy, and group_ ties the columns of one page together.
 * Positions must follow the pages, because it leaves out ids that already have a source. The
 * option values are read from the survey file beforehand and decide only which codes the options
 * get.
 */
#include "document/dataset_survey.h"

#include <climits>
#include <functional>
#include <set>

#include "document/document.h"
#include "items/item_choice.h"
#include "items/item_edit.h"
#include "items/item_page.h"
#include "items/item_table.h"
#include "presentation/markup.h"
#include "survey/csv_table.h"
#include "survey/survey_column.h"
#include "survey/umfrage.h"
#include "platform/files.h"
#include "platform/text.h"

namespace px {
namespace {

std::u16string NameOr(const CItem& item, const std::u16string& otherwise) {
  return item.GetName().empty() ? otherwise : item.GetName();
}

// Builds the schema page by page; each page-like item is one group.
class SchemaBuilder {
 public:
  explicit SchemaBuilder(const OptionValues& values) : values_(values) {}

  void Page(CItemPage& page) {
    question_ = MarkupToLabel(page.GetText());
    if (page.GetKind() == kItemTable) {
      auto& table = static_cast<CItemTable&>(page);
      // Table finds its cells by arithmetic, so the grid must be full: 3 rows of 4 columns need
      // exactly 12 children. Any other table is read as a plain question, and its answers still
      // get columns.
      if (table.GetRows() > 0 && table.GetChildCount() == table.GetRows() * table.GetColumns()) {
        Table(table);
      } else {
        Question(page);
      }
    } else if (page.GetKind() == kItemQuestion) {
      Question(page);
    }
    // Counts every page handed in, also one without answers, so group numbers may have gaps.
    ++group_;
  }

  void Positions(CUmfrage& survey) {
    const PositionValues targets = survey.GetPositionValues();
    static const char16_t* const kWanted[3] = {u"latitude", u"longitude", u"position_status"};
    static const char16_t* const kDetail[3] = {u"latitude", u"longitude", u"satellites and fix"};
    // The targets are told apart by their place alone: the first is the latitude, the second the
    // longitude, the third the status. Further ones are ignored.
    for (size_t j = 0; j < targets.size() && j < 3; ++j) {
      const std::u16string& id = targets[j].first;
      // An id that already has a source belongs to a column written earlier; a second column would
      // compete for the same records.
      if (id.empty() || schema_.sources.count(id)) continue;
      std::u16string wanted = kWanted[j];
      for (int f = 0; f < survey.GetPositionFieldCount(); ++f) {
        CItemPage* field = survey.GetPositionField(f);
        for (int i = 0; field && i < field->GetChildCount(); ++i) {
          CItem* child = field->GetItem(i, true);
          if (!child || child->GetId() != id) continue;
          question_ = MarkupToLabel(field->GetText());
          // The item's own name wins, then the field's. A field named "[GPS]" does not lend its
          // name, so its items keep the separate default names from kWanted.
          wanted = NameOr(*child, field->GetName() == u"[GPS]" ? wanted : field->GetName());
        }
      }
      DatasetColumn column = Column(wanted, id, kDetail[j], j < 2 ? ColumnType::kNumber : ColumnType::kText);
      int index = schema_.AddColumn(column, group_);
      schema_.AddSource(id, {index, AnswerSource::kValue, 0});
      // Unlike the items of a page, each position value forms a group of its own.
      ++group_;
    }
  }

  // Moves the schema out, so this has to be the last call on the builder.
  DatasetSchema Take() { return std::move(schema_); }

 private:
  DatasetColumn Column(const std::u16string& wanted, const std::u16string& node_id, const std::u16string& detail,
                       ColumnType type) const {
    DatasetColumn column;
    column.name = wanted;
    column.node_id = node_id;
    column.question = question_;
    column.detail = detail;
    column.type = type;
    column.answer = true;
    return column;
  }

  // The VALUE of every option as a distinct whole number, or nothing.
  bool GivenCodes(const std::vector<CItem*>& options, std::vector<int>* codes) const {
    std::set<int> seen;
    codes->clear();
    for (CItem* option : options) {
      auto found = values_.find(option->GetId());
      // One option without a VALUE rejects the codes of the whole group.
      if (found == values_.end()) return false;
      DatasetValue v = WholeNumberValue(found->second);
      const int64_t* whole = std::get_if<int64_t>(&v);
      // The range is tested before the cast to int, so the cast loses nothing. A repeated number
      // makes the insert fail: the values 1, 2, 2 are rejected at the third option.
      if (!whole || *whole < INT32_MIN + 1000 || *whole > INT32_MAX - 1000 || !seen.insert(int(*whole)).second) {
        return false;
      }
      codes->push_back(static_cast<int>(*whole));
    }
    return !options.empty();
  }

  // One variable for a group of options; `positions` and `labels` per option.
  void OptionGroup(const std::vector<CItem*>& options, const std::vector<int>& positions,
                   const std::vector<std::u16string>& labels, const std::u16string& wanted,
                   const std::u16string& detail) {
    std::vector<int> codes;
    // A failed GivenCodes may leave some codes behind; the assignment replaces them all, so given
    // codes and positions do not mix in one variable.
    if (!GivenCodes(options, &codes)) codes = positions;
    // Needs at least one option. The callers ensure this by asking for the group only when they
    // meet an option, which is then in the list.
    DatasetColumn column = Column(wanted, options.front()->GetId(), detail, ColumnType::kInteger);
    for (size_t i = 0; i < options.size(); ++i) column.value_labels.push_back({codes[i], labels[i]});
    int index = schema_.AddColumn(column, group_);
    for (size_t i = 0; i < options.size(); ++i) {
      // An unsaved option keeps its value label but gets no source, since it writes no records.
      // With codes 1, 2, 3 and the second option unsaved, all three are labelled and only 1 and 3
      // can occur.
      if (options[i]->IsSaved()) schema_.AddSource(options[i]->GetId(), {index, AnswerSource::kCode, codes[i]});
    }
  }

  void Checkbox(CItem& box, const std::u16string& detail) {
    int index = schema_.AddColumn(Column(NameOr(box, box.GetId()), box.GetId(), detail, ColumnType::kInteger),
                                  group_);
    schema_.AddSource(box.GetId(), {index, AnswerSource::kFlag, 0});
  }

  void Edit(CItemEdit& edit, const std::u16string& detail) {
    int kind = edit.GetKind();
    bool media = kind == kItemVoice || kind == kItemFoto || kind == kItemVideo;
    // The media test comes first, so a media field is a text column even if it says it is numeric:
    // what it holds is a file name.
    ColumnType type = !media && edit.IsNumeric() ? ColumnType::kInteger : ColumnType::kText;
    int index = schema_.AddColumn(Column(NameOr(edit, edit.GetId()), edit.GetId(), detail, type), group_);
    schema_.AddSource(edit.GetId(), {index, media ? AnswerSource::kFileName : AnswerSource::kValue, 0});
  }

  // A choice's own input field, after the choice.
  void AttachedEdit(CItem& choice, const std::u16string& detail) {
    // The cast is valid for options and checkboxes only; Answer checks the kind before it calls
    // this.
    if (CItemEdit* edit = static_cast<CItemChoice&>(choice).GetEdit()) Edit(*edit, detail);
  }

  // The variables of one answer item; `option_group` writes the variable of
  // the options it belongs to (once).
  void Answer(CItem& item, const std::u16string& detail, const std::function<void()>& option_group) {
    if (item.GetKind() == kItemOption) {
      option_group();
      AttachedEdit(item, detail);
    } else if (item.GetKind() == kItemCheckbox) {
      Checkbox(item, detail);
      AttachedEdit(item, detail);
    } else if (IsEditKind(item.GetKind())) {
      Edit(static_cast<CItemEdit&>(item), detail);
    }
  }

  void Question(CItemPage& page) {
    // All options are gathered before any column is written, unsaved ones included, because the
    // variable needs every label at once and the positions must count every option.
    std::vector<CItem*> options;
    for (int i = 0; i < page.GetChildCount(); ++i) {
      CItem* child = page.GetItem(i, true);
      if (child && child->GetKind() == kItemOption) options.push_back(child);
    }
    bool group_written = false;
    for (int i = 0; i < page.GetChildCount(); ++i) {
      CItem* child = page.GetItem(i, true);
      if (!child || !child->IsSaved()) continue;
      // The callback runs for each saved option but writes only the first time. The group's column
      // therefore stands where the first saved option is, ahead of the input fields attached to
      // the options.
      Answer(*child, MarkupToLabel(child->GetText()), [&] {
        if (group_written) return;
        std::vector<int> positions;
        std::vector<std::u16string> labels;
        for (size_t k = 0; k < options.size(); ++k) {
          positions.push_back(static_cast<int>(k) + 1);
          labels.push_back(MarkupToLabel(options[k]->GetText()));
        }
        OptionGroup(options, positions, labels, NameOr(page, page.GetId()), u"");
        group_written = true;
      });
    }
  }

  void Table(CItemTable& table) {
    const int columns = table.GetColumns();
    // Children lie row by row: with 4 columns, row 2, column 1 is child 9. A cell may be null, so
    // callers test it.
    auto cell = [&](int r, int c) { return table.GetItem(r * columns + c, true); };
    auto header = [&](int c) { return cell(0, c) ? MarkupToLabel(cell(0, c)->GetText()) : std::u16string(); };
    // Row 0 supplies the column headers and gets no variables itself.
    for (int r = 1; r < table.GetRows(); ++r) {
      CItem* label_cell = cell(r, 0);
      const std::u16string row_label = label_cell ? MarkupToLabel(label_cell->GetText()) : u"";
      std::vector<CItem*> options;
      std::vector<int> positions;
      std::vector<std::u16string> labels;
      for (int c = 0; c < columns; ++c) {
        CItem* item = cell(r, c);
        if (!item || item->GetKind() != kItemOption) continue;
        options.push_back(item);
        // The position is the column index, not a running count: options in columns 1 and 3 get 1
        // and 3, so a column means the same code in each row.
        positions.push_back(c);
        std::u16string own = MarkupToLabel(item->GetText());
        labels.push_back(own.empty() ? header(c) : own);
      }
      bool group_written = false;
      for (int c = 0; c < columns; ++c) {
        CItem* item = cell(r, c);
        if (!item || !item->IsSaved()) continue;
        // An item in column 0 is itself the row's label, so its own text serves. Elsewhere row
        // label and header are joined, as in "Bus / often", and an empty header leaves out the
        // slash.
        std::u16string detail =
            c == 0 ? MarkupToLabel(item->GetText()) : row_label + (header(c).empty() ? u"" : u" / " + header(c));
        Answer(*item, detail, [&] {
          if (group_written) return;
          std::u16string wanted = options.front()->GetName();
          if (wanted.empty() && label_cell) wanted = label_cell->GetName();
          // The row number keeps the rows of one table apart: row 3 of a table named "Q5" becomes
          // "Q5_3".
          if (wanted.empty()) wanted = NameOr(table, table.GetId()) + u"_" + Utf8ToUtf16(std::to_string(r));
          OptionGroup(options, positions, labels, wanted, row_label);
          group_written = true;
        });
      }
    }
  }

  // Only a reference: the caller's map must outlive the builder.
  const OptionValues& values_;
  DatasetSchema schema_;
  std::u16string question_;
  int group_ = 0;
};

}  // namespace

OptionValues ReadOptionValues(const std::u16string& path, const std::u16string& company_id,
                              const std::u16string& survey_id) {
  OptionValues values;
  if (!IsSurveyDefinitionPath(path)) return values;
  CCsvTable table;
  if (!table.Open(PathFromText(path)).ok()) return values;
  const int node = table.FindColumn(SurveyColumn[kColNodeId]);
  const int value = table.FindColumn(SurveyColumn[kColValue]);
  const int company = table.FindColumn(SurveyColumn[kColCompanyId]);
  const int survey = table.FindColumn(SurveyColumn[kColSurveyId]);
  // The keys are needed as much as the value: without them a row could not be assigned to this
  // survey.
  if (node < 0 || value < 0 || company < 0 || survey < 0) return values;
  for (int row = 0; row < table.GetRowCount(); ++row) {
    if (table.GetFieldText(row, company) != company_id || table.GetFieldText(row, survey) != survey_id) continue;
    std::u16string text = table.GetFieldText(row, value);
    // An empty VALUE is left out, so the option counts as having none and its group falls back to
    // positions. If a node id occurs twice, the later filled row wins.
    if (!text.empty()) values[table.GetFieldText(row, node)] = text;
  }
  return values;
}

DatasetSchema DatasetSchemaOf(CUmfrage& survey, const OptionValues& option_values) {
  SchemaBuilder builder(option_values);
  for (int p = 0; p < survey.GetPageCount(); ++p) {
    if (CItemPage* page = survey.GetPage(p)) builder.Page(*page);
  }
  builder.Positions(survey);
  DatasetSchema schema = builder.Take();
  schema.company_id = survey.GetCompanyId();
  schema.survey_id = survey.GetSurveyId();
  return schema;
}

}  // namespace px
