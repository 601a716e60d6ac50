// Runs a scope with an ordinary user's rights. Root may write anywhere the
// mounts allow, whatever the mode bits say; as root, the effective user and
// group become nobody (65534) until the scope ends, so that a folder without
// write bits really refuses files. For any other user nothing changes.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

namespace morvane {

class Unprivileged {
 public:
  Unprivileged() : wasRoot_(geteuid() == 0) {
    if (wasRoot_) {
      EXPECT_EQ(setegid(Nobody), 0);
      EXPECT_EQ(seteuid(Nobody), 0);
    }
  }
  ~Unprivileged() {
    if (wasRoot_) {
      EXPECT_EQ(seteuid(0), 0);
      EXPECT_EQ(setegid(0), 0);
    }
  }
  Unprivileged(const Unprivileged&) = delete;
  Unprivileged& operator=(const Unprivileged&) = delete;

 private:
  static constexpr uid_t Nobody = 65534;
  const bool wasRoot_;
};

}  // namespace morvane
