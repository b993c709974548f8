// The paradata summaries joined to a dataset's interview rows: each row gets
// the figures of the log with the same survey keys, member id and start, or
// nothing where no log was found.
#ifndef PXVIEW_RESULTS_PARADATA_JOIN_H_
#define PXVIEW_RESULTS_PARADATA_JOIN_H_

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "results/dataset_table.h"
#include "results/paradata_summary.h"

namespace px {

// Passes a dataset on to `inner` with the paradata columns after the
// dataset's own (named "paradata_..."; the keys the row has already and the
// speeding flag are left out). A log whose interview the dataset lacks is
// counted, not written.
class ParadataJoinWriter : public DatasetWriter {
 public:
  ParadataJoinWriter(DatasetWriter& inner, const std::vector<ParadataSummary>& summaries);

  Status Begin(const std::vector<DatasetColumn>& columns, long long rows) override;
  Status Row(const std::vector<DatasetValue>& values) override;
  Status Finish() override { return inner_.Finish(); }
  bool NeedsMeasures() const override { return inner_.NeedsMeasures(); }
  void SetTextWidths(const std::vector<size_t>& widths) override;
  bool CollectsTexts() const override { return inner_.CollectsTexts(); }
  Status CollectTexts(const std::vector<DatasetValue>& values) override;

  // Rows that found their log, and logs no row took.
  long long joined() const { return joined_; }
  long long logs_unused() const;

 private:
  using Key = std::tuple<std::u16string, std::u16string, std::u16string, int64_t>;
  // `values` with the cells of their log (empty ones without); `take` marks
  // the log as joined.
  std::vector<DatasetValue> Joined(const std::vector<DatasetValue>& values, bool take);
  void FindKeyColumns(const std::vector<DatasetColumn>& columns);
  struct Entry {
    std::vector<DatasetValue> values;
    bool used = false;
  };

  DatasetWriter& inner_;
  std::map<Key, Entry> logs_;
  std::vector<DatasetColumn> added_;   // the summary's columns the rows get
  std::vector<bool> joins_;            // per summary column: one of them
  std::vector<size_t> extra_widths_;   // the longest text of each added column
  int key_columns_[4] = {-1, -1, -1, -1};  // company, survey, member, start in the dataset
  long long joined_ = 0;
};

}  // namespace px

#endif  // PXVIEW_RESULTS_PARADATA_JOIN_H_
