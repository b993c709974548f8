// The position values handed to the upload file with an interview.
#ifndef PXVIEW_SURVEY_POSITION_VALUES_H_
#define PXVIEW_SURVEY_POSITION_VALUES_H_

#include <string>
#include <utility>
#include <vector>

namespace px {

// (node id of the receiving field, value text) of the survey's position
// fields: latitude, longitude, satellites and quality, in that order.
using PositionValues = std::vector<std::pair<std::u16string, std::u16string>>;

}  // namespace px

#endif  // PXVIEW_SURVEY_POSITION_VALUES_H_
