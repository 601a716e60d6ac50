#include "LinuxProcess.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace morvane::linuxprocess {

namespace {

// The path without empty and "." steps, each ".." taken out with the step
// before it; a ".." with no step before it stays.
std::string CleanPath(const std::string& path) {
  const bool absolute = !path.empty() && path.front() == '/';
  std::vector<std::string> steps;
  std::size_t begin = 0;
  while (begin <= path.size()) {
    const std::size_t end = std::min(path.find('/', begin), path.size());
    const std::string step = path.substr(begin, end - begin);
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
  return cleaned.empty() ? "." : cleaned;
}

// The length of the well-formed UTF-8 sequence at text[at], 0 for none.
std::size_t SequenceLength(const std::string& text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<uint8_t>(text[at + i]); };
  const uint8_t lead = byte(0);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  uint32_t code = 0;
  uint32_t least = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, code = lead & 0x1F, least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, code = lead & 0x0F, least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, code = lead & 0x07, least = 0x10000;
  } else {
    return 0;
  }
  if (at + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    code = code << 6 | (byte(i) & 0x3F);
  }
  const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  return code < least || surrogate || code > 0x10FFFF ? 0 : length;
}

// $HOME as a clean path; "/" when it is unset or empty.
std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  return home == nullptr || *home == '\0' ? std::string("/") : CleanPath(home);
}

}  // namespace

std::string ProgramFile() {
  char path[PATH_MAX];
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
  if (runtime != nullptr && *runtime != '\0') return runtime;
  const char* temporary = std::getenv("TMPDIR");
  const std::string folder =
      CleanPath(temporary != nullptr && *temporary != '\0' ? temporary : "/tmp");
  passwd entry{};
  passwd* found = nullptr;
  std::array<char, 4096> buffer{};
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
    const std::size_t length = SequenceLength(bytes, at);
    if (length == 0) {
      text += "\xEF\xBF\xBD";
      ++at;
    } else {
      text.append(bytes, at, length);
      at += length;
    }
  }
  return text;
}

}  // namespace morvane::linuxprocess
