// What the Linux program knows of its own process without Qt, so that a call
// to a running copy loads no toolkit and the line finds the same files: the
// program file, the settings and runtime folders of the user and the command
// line's words, each as Qt gave them.
#pragma once

#include <string>

namespace morvane::linuxprocess {

// The real program file: the link that an installation puts into bin/ is
// resolved, so the settings file is the one beside the real program.
[[nodiscard]] std::string ProgramFile();
// $XDG_CONFIG_HOME/morvane, or ~/.config/morvane when it is unset.
[[nodiscard]] std::string UserSettings();
// $XDG_RUNTIME_DIR, or <temporary folder>/runtime-<user> when it is unset,
// made (0700) when missing.
[[nodiscard]] std::string RuntimeFolder();
// A word of the command line as UTF-8: each byte that begins no whole,
// shortest UTF-8 sequence becomes U+FFFD; a leading byte order mark goes.
[[nodiscard]] std::string ArgumentText(const std::string& bytes);

}  // namespace morvane::linuxprocess
