// Status: how a read of one of the program's files ended and, when it failed,
// what failed and where. The readers (survey and logic tables, XML, the upload
// file, UI texts, the skin) return one and show nothing themselves unless the
// program's fixed messages say so; their callers decide whether a person sees
// it in a message box or pxsurvey prints it.
#ifndef PXVIEW_PLATFORM_STATUS_H_
#define PXVIEW_PLATFORM_STATUS_H_

#include <string>

namespace px {

class Status {
 public:
  // Success.
  Status() = default;

  // A failure: `what` says what went wrong, in words a survey author reads
  // ("the header line has no line end"). `file` is the file's name as text
  // ("buffer" for bytes in memory), `line` counts from 1 (0: the failure
  // concerns the file as a whole), `field` names a column, attribute or
  // table when one is to blame.
  static Status Error(std::u16string what, std::u16string file = {}, int line = 0,
                      std::u16string field = {});

  // The same failure, also naming the byte offset (from 0) in the file where
  // the line starts, or the file when the reader did not know it.
  Status AtByte(long long offset) const;
  Status InFile(std::u16string file) const;

  bool ok() const { return !failed_; }
  explicit operator bool() const { return ok(); }

  const std::u16string& what() const { return what_; }
  const std::u16string& file() const { return file_; }
  int line() const { return line_; }
  const std::u16string& field() const { return field_; }
  long long byte() const { return byte_; }  // -1: not named

  // "<file>, line <n> (byte <b>), <field>: <what>", leaving out the parts
  // that are unknown; empty for success.
  std::u16string ToText() const;

 private:
  bool failed_ = false;
  std::u16string what_;
  std::u16string file_;
  int line_ = 0;
  std::u16string field_;
  long long byte_ = -1;
};

}  // namespace px

#endif  // PXVIEW_PLATFORM_STATUS_H_
