/*
 * Runs a test's work in a forked child under another user's identity and hands back the child's
 * text through a pipe. The child switches identity only when it does not already have it. It then
 * runs the work and writes the returned string or the exception message into the pipe, then exits
 * with status 0. The parent reads to end of file, reaps the child and returns a status text for
 * any other ending.
 */
#include "AsUser.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <exception>

namespace morvane {

User CurrentUser() { return {"the current user", ::geteuid(), ::getegid()}; }

bool CanActAsOtherUsers() { return ::geteuid() == 0; }

std::string RunAs(const User& user, const std::function<std::string()>& work) {
  int pipe[2];
  if (::pipe(pipe) != 0) return "no pipe";
  const pid_t child = ::fork();
  if (child < 0) return "no fork";
  if (child == 0) {
    ::close(pipe[0]);
    std::string result;
    const bool same = user.uid == ::geteuid() && user.gid == ::getegid();
    // setgroups and setgid need root, so they run before setuid gives it up.
    if (!same &&
        (::setgroups(0, nullptr) != 0 || ::setgid(user.gid) != 0 || ::setuid(user.uid) != 0)) {
      result = "cannot become " + std::string(user.name);
    } else {
      try {
        result = work();
      } catch (const std::exception& e) {
        result = e.what();
      }
    }
    for (std::size_t done = 0; done < result.size();) {
      const ssize_t written = ::write(pipe[1], result.data() + done, result.size() - done);
      if (written <= 0) break;
      done += static_cast<std::size_t>(written);
    }
    ::_exit(0);
  }
  ::close(pipe[1]);
  std::string result;
  char buffer[4096];
  ssize_t got = 0;
  while ((got = ::read(pipe[0], buffer, sizeof buffer)) > 0) {
    result.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(pipe[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return "child of " + std::string(user.name) + " ended with status " + std::to_string(status);
  }
  return result;
}

}  // namespace morvane
