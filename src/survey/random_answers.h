// Random answers for a page, as an interviewer might give them: the walk
// tester plays thousands of interviews with them, no screen involved.
#ifndef PXVIEW_SURVEY_RANDOM_ANSWERS_H_
#define PXVIEW_SURVEY_RANDOM_ANSWERS_H_

#include <random>

namespace px {

class CItemPage;
class CUmfrage;

// Marks the page's items as the screen would show them (hide and show lists,
// item conditions; a table row ends at its first hidden cell), then lets
// unshown items lose their answers, as the view does when it lays a page out.
void MarkShownItems(CItemPage& page, CUmfrage& survey);

// Replaces the answers of the shown items with random ones drawn from `rng`.
// `careful` keeps within every limit (option and checkbox counts, number
// ranges, text lengths, required fields); otherwise answers sometimes stay
// empty or break a limit, so a page's refusals are tried too.
void GiveRandomAnswers(CItemPage& page, std::mt19937& rng, bool careful);

}  // namespace px

#endif  // PXVIEW_SURVEY_RANDOM_ANSWERS_H_
