// Output that counts only once it is certain. A command that reads a long
// file and may find damage near its end writes through this, and what it
// wrote appears only when it commits: into a regular file, at its end, the
// text goes straight and is cut off again when the command gives up; for a
// pipe or a terminal it is held in an unnamed temporary file (memory stays
// flat, whatever the size) and copied out on commit. So a damaged input
// prints nothing.
#ifndef PXVIEW_TOOLS_PXSURVEY_HELD_OUTPUT_H_
#define PXVIEW_TOOLS_PXSURVEY_HELD_OUTPUT_H_

#include <sys/types.h>

#include <string>
#include <string_view>

namespace pxsurvey {

class HeldOutput {
 public:
  HeldOutput() = default;
  // Without Commit, what was written is taken back.
  ~HeldOutput();
  HeldOutput(const HeldOutput&) = delete;
  HeldOutput& operator=(const HeldOutput&) = delete;

  // Prepares output to the descriptor `out`. For anything but a regular file
  // written at its end (not one opened to append, which others may share) it
  // creates the temporary file in $TMPDIR, else /tmp, under no name another
  // program could open. False with the reason in `error`.
  bool Open(int out, std::string* error);

  // Adds `text`. After a failed write nothing more is added.
  void Write(std::string_view text);

  // Makes everything written appear in the output. False with the reason in
  // `error` when a write here or before failed (a full disk).
  bool Commit(std::string* error);

 private:
  void TakeBack();

  int out_ = -1;
  int held_ = -1;        // the temporary file, or -1 when writing straight to `out_`
  off_t start_ = 0;      // where `out_` stood at Open, when written straight
  bool done_ = false;    // committed or taken back
  std::string failure_;  // why a write failed; empty while all went well
};

}  // namespace pxsurvey

#endif  // PXVIEW_TOOLS_PXSURVEY_HELD_OUTPUT_H_
