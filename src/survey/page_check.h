// The check of the page on screen before the run moves on.
#ifndef PXVIEW_SURVEY_PAGE_CHECK_H_
#define PXVIEW_SURVEY_PAGE_CHECK_H_

#include <string>

namespace px {

class CItemPage;

// UI text id of the caption of a refused page; the reason is this id plus the
// page's check result.
constexpr int kCheckMessageTextId = 1800;

// Runs the page's answer checks. A refusal shows why (UI text 1800 + result
// under the caption 1800) and returns false, with the text shown in
// `refusal` when given; the page stays as it is.
bool AcceptPage(CItemPage& page, std::u16string* refusal = nullptr);

}  // namespace px

#endif  // PXVIEW_SURVEY_PAGE_CHECK_H_
