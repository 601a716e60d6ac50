/*
 * Finds the paths this process needs from the environment and /proc without Qt, and turns
 * command-line bytes into UTF-8 text. CleanPath normalises the home and temporary folders that
 * HomeFolder and RuntimeFolder fall back on, and UserSettings builds on HomeFolder when
 * XDG_CONFIG_HOME is unset.
 */
#include "LinuxProcess.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <vector>

#include "text/Utf8.h"

namespace morvane::linuxprocess {

namespace {

// The path without empty and "." steps, each ".." taken out with the step
// before it; a ".." with no step before it stays.
std::string CleanPath(const std::string& path) {
  const bool absolute = !path.empty() && path.front() == '/';
  std::vector<std::string> steps;
  std::size_t begin = 0;
  // The test is <= so that the step after the last slash is read too; for "a/" that is an empty
  // step, which is skipped, and begin then passes the size.
  while (begin <= path.size()) {
    const std::size_t end = std::min(path.find('/', begin), path.size());
    const std::string step = path.substr(begin, end - begin);
    // Example: "/a/./b/../../c/" pushes a and b, drops both at the two "..", and gives "/c";
    // "../x" keeps its leading "..", giving "../x".
    if (step == "..") {
      if (!steps.empty() && steps.back() != "..") {
        steps.pop_back();
      } else {
        steps.push_back(step);
      }
    } else if (!step.empty() && step != ".") {
      steps.push_back(step);
    }
    begin = end + 1;
  }
  std::string cleaned = absolute ? "/" : "";
  for (std::size_t i = 0; i < steps.size(); ++i) {
    if (i > 0) cleaned += '/';
    cleaned += steps[i];
  }
  // When nothing is left, as for "" or "a/..", the result is "."; an absolute path always keeps at
  // least "/".
  return cleaned.empty() ? "." : cleaned;
}

// $HOME as a clean path; "/" when it is unset or empty.
std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  return home == nullptr || *home == '\0' ? std::string("/") : CleanPath(home);
}

}  // namespace

std::string ProgramFile() {
  char path[PATH_MAX];
  // realpath resolves the /proc/self/exe link; when it fails, the result is empty.
  return realpath("/proc/self/exe", path) != nullptr ? std::string(path) : std::string();
}

std::string UserSettings() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const std::string folder =
      config != nullptr && *config != '\0' ? std::string(config) : HomeFolder() + "/.config";
  return folder + "/morvane";
}

std::string RuntimeFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  // A set XDG_RUNTIME_DIR is returned as given: it is neither cleaned nor created.
  if (runtime != nullptr && *runtime != '\0') return runtime;
  const char* temporary = std::getenv("TMPDIR");
  const std::string folder =
      CleanPath(temporary != nullptr && *temporary != '\0' ? temporary : "/tmp");
  passwd entry{};
  passwd* found = nullptr;
  std::array<char, 4096> buffer{};
  // When no entry is found, found stays null and the folder's name ends in "runtime-" alone.
  getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found);
  std::string own = folder + "/runtime-" + (found != nullptr ? found->pw_name : "");
  (void)mkdir(own.c_str(), 0700);
  return own;
}

std::string ArgumentText(const std::string& bytes) {
  std::string text;
  // A byte order mark in front is no part of the word.
  std::size_t at = bytes.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  while (at < bytes.size()) {
    // at moves on by each character's size as DecodeUtf8 reports it.
    const Utf8Char c = DecodeUtf8(bytes, at);
    AppendUtf8(text, c.code);
    at += c.size;
  }
  return text;
}

}  // namespace morvane::linuxprocess
