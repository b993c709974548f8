// Small survey files for the selection tests: a survey definition file with
// its head row and a project file with its "SURVEY" element.
#ifndef PXVIEW_TESTS_APP_SURVEY_FILES_H_
#define PXVIEW_TESTS_APP_SURVEY_FILES_H_

#include <string>

namespace px::testing {

inline std::string DefinitionFile(const std::string& survey_id, const std::string& name) {
  return "COMPANY_ID;SURVEY_ID;NODE_ID;PARENT_NODE_ID;SURVEY_TEXT;TYPE\r\n"
         "PX;" + survey_id + ";L7;HEAD;" + name + ";\r\n"
         "PX;" + survey_id + ";N1;L0;First page;\r\n";
}

inline std::string ProjectFile(const std::string& name) {
  return "<Parlomind version=\"1.0\">\n <SURVEY COMPANY_ID=\"PX\" SURVEY_ID=\"P1\" name=\"" + name +
         "\">\n </SURVEY>\n</Parlomind>\n";
}

}  // namespace px::testing

#endif  // PXVIEW_TESTS_APP_SURVEY_FILES_H_
