// What items need from the survey that owns their pages: pages by number and
// name, and a script run with the survey's built-ins. The survey object
// implements it; items never see the survey itself.
#ifndef PXVIEW_ITEMS_SURVEY_PAGES_H_
#define PXVIEW_ITEMS_SURVEY_PAGES_H_

#include <string>

namespace px {

class CItemPage;

class SurveyPages {
 public:
  // The page at `index` (0-based), null outside the list.
  virtual CItemPage* GetPage(int index) const = 0;
  // The page numbered n (1-based), null outside the list.
  virtual CItemPage* GetPageByNumber(int n) const = 0;
  // The first page named `name`, null when none is; no message.
  virtual CItemPage* FindPageByName(const std::u16string& name) const = 0;
  // The same, but a missing page is reported in a message box.
  virtual CItemPage* GetPagePerValuename(const std::u16string& name) = 0;
  // Runs `script`; true when it ran, `value` then holds its result.
  virtual bool RunScript(const std::u16string& script, int* value) = 0;

 protected:
  ~SurveyPages() = default;
};

}  // namespace px

#endif  // PXVIEW_ITEMS_SURVEY_PAGES_H_
