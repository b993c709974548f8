// Building items from the node rows of a survey definition file. Every
// builder reads its node's row (and child rows) through the survey and
// returns whether the node was complete; the page builder reports failures.
#ifndef PXVIEW_SURVEY_ITEM_BUILDER_H_
#define PXVIEW_SURVEY_ITEM_BUILDER_H_

#include <string>

namespace px {

class CItem;
class CItemChoice;
class CItemEdit;
class CItemImageName;
class CItemPage;
class CItemQuestion;
class CItemTable;
class CUmfrage;

// Id, display order, text and next-page index; fails unless NODE_ID begins with "N".
bool BuildCommon(CItem& item, CUmfrage& survey, int row);
bool BuildTextPage(CItemPage& page, CUmfrage& survey, int row);
bool BuildQuestion(CItemQuestion& question, CUmfrage& survey, int row);
bool BuildTable(CItemTable& table, CUmfrage& survey, int row);
// A checkbox or option with its attached field (and, in a table, further cells).
bool BuildChoice(CItemChoice& choice, CUmfrage& survey, int row);
// An input field of input type 0, 1 or 6 (column H decides), 3 (numeric) or 2 (text area).
bool BuildEdit(CItemEdit& edit, CUmfrage& survey, int row, int input_type);
// The picture's base name: IMAGE_URL up to its last ".".
bool BuildImageName(CItemImageName& item, CUmfrage& survey, int row);

// Sorts the children, names the page after its first text child, hands the
// picture names to the children that follow them and recounts the kinds.
bool FinishChildren(CItemPage& page);
// Random rows from a NODE_SUB_ID text: "" off, "x" all, else the largest listed number kept.
void ReadRandomRows(CItemPage& page, const std::u16string& sub_id);
// `page` continues the screen of `previous`: its own text becomes its first
// text line and its heading becomes `previous`'s display text.
void AbsorbPreviousPage(CItemPage& page, CItemPage& previous);
// The media markers [REC], [CLOCK], [VIDEO], [FOTO] at the start of a
// question's name. True when one matched; `complete` then says whether the
// question had what the marker needs.
bool ApplyMediaMarkers(CItemQuestion& question, bool* complete);

}  // namespace px

#endif  // PXVIEW_SURVEY_ITEM_BUILDER_H_
