/*
 * Holds at most one folder lock in a static that lives as long as the process, together with the
 * root it belongs to, so asking again for the same root costs nothing.
 */
#include "device/work_root_lock.h"

#include "platform/files.h"
#include "platform/folder_lock.h"
#include "platform/message.h"
#include "platform/text.h"

namespace px {
namespace {

struct HeldLock {
  FolderLock lock;
  std::u16string root;
};

HeldLock& Held() {
  static HeldLock held;
  return held;
}

}  // namespace

bool LockWorkRoot(const std::u16string& work_root, WhenBusy when_busy, const std::function<void()>& waiting) {
  HeldLock& held = Held();
  // After a refused call the former root's text is still stored although its lock was released, so
  // the text alone proves nothing.
  if (held.lock.locked() && held.root == work_root) return true;
  held.lock.Unlock();
  const std::filesystem::path folder = PathFromText(work_root);
  FolderLock::Result result = held.lock.Lock(folder, false);
  if (result == FolderLock::Result::kBusy) {
    if (when_busy == WhenBusy::kRefuse) {
      ShowMessage(Format(kWorkRootBusyText, work_root), kProgramName, MessageIcon::kExclamation);
      return false;
    }
    if (waiting) waiting();
    result = held.lock.Lock(folder, true);
  }
  // Without a lock the root is recorded as empty, and the next call tries again.
  held.root = result == FolderLock::Result::kLocked ? work_root : u"";
  return true;
}

}  // namespace px
