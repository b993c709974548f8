// A loaded survey's answer variables for the dataset: one per option group
// (a question, or a row of a table), checkbox, input field and media field,
// in page order, then the position fields.
#ifndef PXVIEW_DOCUMENT_DATASET_SURVEY_H_
#define PXVIEW_DOCUMENT_DATASET_SURVEY_H_

#include <map>
#include <string>

#include "results/dataset_schema.h"

namespace px {

class CUmfrage;

// Node id -> its VALUE column, for the rows of a survey definition file with
// the survey's keys; empty for a project file (which keeps no such value) or
// a file without the column.
using OptionValues = std::map<std::u16string, std::u16string>;
OptionValues ReadOptionValues(const std::u16string& path, const std::u16string& company_id,
                              const std::u16string& survey_id);

// The variables and how each node id's value records fill them:
//  - the options of a question, or of a table row, are one variable holding
//    the chosen option's code: the VALUE of the options when every one of
//    them has a distinct whole number there, else their position (1, 2, ...
//    in a question; the column in a table); value labels from their texts
//    (in a table from the column's header when the option has none);
//  - a checkbox is a 0/1 variable (0 when its question has some other answer);
//  - an input field holds its number or text; a photo, video or voice field
//    the file name; an option's or checkbox's own input field follows it;
//  - the position fields' latitude, longitude and status come last.
// Names are the item's name where the survey gives one, else its node id
// (a question's options: the question's name; a table row's: the name of
// its first option or label, else the table's name and the row number);
// they are made valid and unique later (DatasetColumns). Labels are the
// question's text and the item's own text (markup removed).
DatasetSchema DatasetSchemaOf(CUmfrage& survey, const OptionValues& option_values);

}  // namespace px

#endif  // PXVIEW_DOCUMENT_DATASET_SURVEY_H_
