// One program per work root: everything that touches the upload file, its
// backup, its settings record and the interview journal runs under an
// advisory lock on the work root, which the process holds from its start to
// its end. Two programs on one root would otherwise overwrite each other's
// saves and take over each other's journal.
#ifndef PXVIEW_DEVICE_WORK_ROOT_LOCK_H_
#define PXVIEW_DEVICE_WORK_ROOT_LOCK_H_

#include <functional>
#include <string>

namespace px {

enum class WhenBusy {
  kWait,    // wait until the other program ends (tools)
  kRefuse,  // say that one is already running (the program itself)
};

// Shown when the work root is taken; %s the work root.
inline constexpr char16_t kWorkRootBusyText[] =
    u"PXView is already running with the work root %s. Only one program at a time may use it: finish the interview "
    u"there and close that program first.";

// Takes the lock on `work_root` for the rest of the process (letting go of the
// one held on another root). When another program holds it: kRefuse shows
// kWorkRootBusyText and returns false; kWait calls `waiting` once and waits.
// A file system without such locks is used without one.
bool LockWorkRoot(const std::u16string& work_root, WhenBusy when_busy, const std::function<void()>& waiting = {});

}  // namespace px

#endif  // PXVIEW_DEVICE_WORK_ROOT_LOCK_H_
