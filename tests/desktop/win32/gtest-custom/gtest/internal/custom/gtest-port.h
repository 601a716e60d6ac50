// GoogleTest's own hook for a port's needs, found before its empty default.
// The compiler's win32 thread model, which keeps the program free of the
// threads DLL, has no std::mutex or std::condition_variable, which
// GoogleTest's Notification is made of; this one waits on a flag instead.
// Only GoogleTest's own threads wait on it, and these tests start none.
#pragma once

#include <atomic>

#define GTEST_HAS_NOTIFICATION_ 1

namespace testing::internal {

class Notification {
 public:
  Notification() = default;
  Notification(const Notification&) = delete;
  Notification& operator=(const Notification&) = delete;

  void Notify() { notified_ = true; }
  void WaitForNotification() {
    while (!notified_) {
    }
  }

 private:
  std::atomic<bool> notified_{false};
};

}  // namespace testing::internal
