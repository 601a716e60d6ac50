// Notes about commands from other processes, for stderr. What other
// processes sent may be in them: its bytes are escaped and cut, and no more
// than a few notes a second are written, so that a flood neither fills a log
// nor steers a terminal.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace morvane {

inline constexpr int RemoteNotesPerSecond = 5;
// Bytes of outside text a note keeps.
inline constexpr std::size_t RemoteNoteTextLimit = 200;

// Control characters (C0, DEL, C1) and bytes that are no UTF-8 become
// \xHH; the text is cut to RemoteNoteTextLimit bytes, at a character.
[[nodiscard]] std::string LoggableText(const std::string& text);

class RemoteLog {
 public:
  // write: one line, with its line end.
  explicit RemoteLog(std::function<void(const std::string&)> write);

  // nowMSecs: any clock that nobody sets.
  void Note(int64_t nowMSecs, const std::string& text);

 private:
  std::function<void(const std::string&)> write_;
  int64_t secondBegan_ = 0;
  int inSecond_ = 0;
  int leftOut_ = 0;
};

}  // namespace morvane
