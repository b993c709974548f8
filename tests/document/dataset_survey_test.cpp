/*
 * Checks how a survey definition becomes a dataset schema with a variable per answer. SchemaOf
 * writes the bytes to a file, opens it as a survey and reads the option values from that same
 * file; Describe turns the resulting columns into text lines to compare. Options keep the file's
 * values when these are distinct whole numbers, and otherwise are coded 1, 2, 3 by position.
 */
#include "document/dataset_survey.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/document.h"
#include "document/project_file.h"
#include "document_fixture.h"
#include "platform/files.h"
#include "platform/text.h"
#include "survey/umfrage.h"
#include "testing/message_recorder.h"
#include "testing/temp_folder.h"

namespace px {
namespace {

// EXPECT does not stop the helper, so a file that cannot be read is reported here and the caller
// still gets the string.
std::string FieldSurvey() {
  std::string bytes;
  EXPECT_TRUE(ReadWholeFile(std::string(PX_TEST_DATA_DIR) + "/dataset/field.csv", &bytes));
  return bytes;
}

// "name type node labels" per variable, labels as value=label.
std::vector<std::string> Describe(const DatasetSchema& schema) {
  std::vector<std::string> lines;
  for (const DatasetColumn& c : schema.columns) {
    std::string line = Utf16ToUtf8(c.name) + " " + std::to_string(static_cast<int>(c.type)) + " " +
                       Utf16ToUtf8(c.node_id) + " [" + Utf16ToUtf8(ColumnLabel(c, 200)) + "]";
    for (const ValueLabel& l : c.value_labels) line += " " + std::to_string(l.value) + "=" + Utf16ToUtf8(l.label);
    lines.push_back(line);
  }
  return lines;
}

class DatasetSurvey : public ::testing::Test {
 protected:
  // The survey must be opened first, because its company and survey ids are passed on to
  // ReadOptionValues. A further call in the same test overwrites field.csv and reopens the same
  // document_.
  DatasetSchema SchemaOf(const std::string& bytes) {
    path_ = folder_.Write("field.csv", bytes);
    bool logic = false;
    EXPECT_TRUE(document_.GetSurvey()->Open(TextFromPath(path_), &logic));
    CUmfrage& survey = *document_.GetSurvey();
    return DatasetSchemaOf(survey,
                           ReadOptionValues(TextFromPath(path_), survey.GetCompanyId(), survey.GetSurveyId()));
  }
  MessageRecorder messages_;
  testing::TempFolder folder_;
  std::filesystem::path path_;
  CPXViewDoc document_;
};

// The single choice is one variable with coded labels, while each box of the multiple choice is a
// variable of its own. N204 and the text N205 share a label and differ in type, 0 and 2.
TEST_F(DatasetSurvey, AVariablePerAnswerInPageOrder) {
  const DatasetSchema schema = SchemaOf(FieldSurvey());
  EXPECT_EQ(schema.company_id, u"C1");
  EXPECT_EQ(schema.survey_id, u"S1");
  EXPECT_EQ(Describe(schema),
            (std::vector<std::string>{
                "often 0 N102 [How often do you buy?] 10=Daily 20=Weekly & more 99=Never",
                "N202 0 N202 [What do you buy?: Bread]",
                "N203 0 N203 [What do you buy?: Cake]",
                "N204 0 N204 [What do you buy?: Other:]",
                "N205 2 N205 [What do you buy?: Other:]",
                "age 0 N303 [How old are you?: Years]",
                "N402 2 N402 [Anything else?]",
                "likes_1 0 N514 [Do you like these?: Coffee] 1=yes 2=no",
                "likes_2 0 N517 [Do you like these?: Tea] 1=yes 2=no",
            }));
}

// One unusable value drops the values of the whole question, not just its own: without Daily's 10
// the codes are 1, 2, 3 and not 1, 20, 99.
TEST_F(DatasetSurvey, OptionsWithoutDistinctWholeValuesAreCodedByPosition) {
  const std::pair<std::string, std::string> changes[] = {
      {";;;10;", ";;;;"},       // one option without a value
      {";;;99;", ";;;10;"},     // two options with the same value
      {";;;99;", ";;;9.5;"},    // a value that is no whole number
  };
  for (const auto& [from, to] : changes) {
    SCOPED_TRACE(to);
    DatasetSchema schema = SchemaOf(Replaced(FieldSurvey(), from, to));
    EXPECT_EQ(Describe(schema)[0], "often 0 N102 [How often do you buy?] 1=Daily 2=Weekly & more 3=Never");
    // The code kept for an option's node has to agree with the value labels: N104 has 3, the code
    // shown for Never.
    EXPECT_EQ(schema.sources.at(u"N104").code, 3);
  }
}

TEST_F(DatasetSurvey, AProjectFileKeepsNoOptionValues) {
  // Called only to fill document_, which is written out as a project file next.
  SchemaOf(FieldSurvey());
  std::string bytes;
  std::u16string problem;
  ASSERT_TRUE(ProjectFileBytes(*document_.GetSurvey(), &bytes, &problem));
  CPXViewDoc project;
  const std::u16string px = TextFromPath(folder_.Write("field.PX", bytes));
  ASSERT_TRUE(project.LoadProjectFile(px));
  EXPECT_TRUE(ReadOptionValues(px, u"C1", u"S1").empty());
  // The labels survive the project file but 10, 20 and 99 do not, so with no values passed in, the
  // codes fall back to positions.
  EXPECT_EQ(Describe(DatasetSchemaOf(*project.GetSurvey(), {}))[0],
            "often 0 N102 [How often do you buy?] 1=Daily 2=Weekly & more 3=Never");
}

}  // namespace
}  // namespace px
