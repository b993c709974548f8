// Variable names that Stata and SPSS both accept, made from the names a survey
// gives its items (or their node ids).
#ifndef PXVIEW_RESULTS_DATASET_NAMES_H_
#define PXVIEW_RESULTS_DATASET_NAMES_H_

#include <string>
#include <string_view>
#include <vector>

namespace px {

// Longest variable name (Stata's limit; SPSS allows 64 bytes).
constexpr size_t kMaxDatasetNameLength = 32;

// `wanted` as a valid name: ASCII letters, digits and "_" only (German
// umlauts and "ß" spelt out as ae, oe, ue, ss; any other run of characters
// becomes one "_"), no "_" at either end, a letter first ("v" put in front
// otherwise, "v" alone for nothing), at most 32 characters, and never a
// reserved word of Stata or SPSS ("v_" put in front), in any case.
std::u16string ValidDatasetName(std::u16string_view wanted);

// Every wanted name made valid, then unique without regard to case (SPSS does
// not tell case apart): a name already taken gets "_2", "_3", ... (its
// stem cut to keep 32 characters). Earlier names win, so the interview's own
// columns keep theirs.
std::vector<std::u16string> DatasetNames(const std::vector<std::u16string>& wanted);

}  // namespace px

#endif  // PXVIEW_RESULTS_DATASET_NAMES_H_
