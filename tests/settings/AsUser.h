// Runs a piece of a test in a child process as another user, so that what a
// user may do with a file is what the system says, not what the test's own
// (often root) identity may do.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>

namespace morvane {

struct User {
  const char* name;
  uid_t uid;
  gid_t gid;
};

inline constexpr User Root{"root", 0, 0};
inline constexpr User Nobody{"nobody", 65534, 65534};

// The user the test runs as; RunAs with it changes no identity.
[[nodiscard]] User CurrentUser();

// Only root may make files of other users and become another user.
[[nodiscard]] bool CanActAsOtherUsers();

// What work returns, computed in a child process running as the user (no
// supplementary groups); an exception's message when it throws, and a
// description when the child dies.
[[nodiscard]] std::string RunAs(const User& user, const std::function<std::string()>& work);

}  // namespace morvane
