/*
 * Builds the user's texts that take values, each by joining fixed words with its arguments. None
 * checks or changes the values it is given.
 */
#include "text/Texts.h"

namespace morvane::texts {

namespace menu {
std::string EditStart(const std::string& start) { return start + " スタート日時(&S)"; }

std::string StartAtLaunchTime(const std::string& launchTime) {
  return launchTime + "（起動日時）をスタート日時に(&U)";
}

// AskPeriod(0, 2, 0, 30) gives "タイマー設定 2時間30秒(&T)"; all zeros give "タイマー設定 (&T)".
std::string AskPeriod(int32_t days, int32_t hours, int32_t minutes, int32_t seconds) {
  std::string caption = "タイマー設定 ";
  // A part is added only when it is above zero, so negative parts are dropped too; the calls run
  // in order from days to seconds.
  const auto part = [&caption](int32_t n, const char* unit) {
    if (n > 0) caption += std::to_string(n) + unit;
  };
  part(days, "日");
  part(hours, "時間");
  part(minutes, "分");
  part(seconds, "秒");
  return caption + "(&T)";
}

std::string Display(int32_t position, int32_t width, int32_t height, bool primary) {
  // Display(1, 1920, 1080, true) gives "1: 1920×1080 (主)".
  std::string caption =
      std::to_string(position) + ": " + std::to_string(width) + "×" + std::to_string(height);
  if (primary) caption += " (主)";
  return caption;
}
}  // namespace menu

namespace box {
std::string VersionLine(const std::string& name, const std::string& version) {
  // ".exe" is appended on every system, so name is taken without an extension.
  return "\"" + name + ".exe\"  version " + version;
}

std::string Notice(const std::string& years) {
  return "Copyright (C) " + years + " Morvane developers";
}

std::string SettingsFile(const std::string& fileName) { return "設定ファイル: " + fileName; }

std::string NoHelpFile(const std::string& path) { return "\"" + path + "\" is nothing."; }

std::string EndlessPeriodOver(int32_t completed) {
  return "期間が終わりました（完了 " + std::to_string(completed) + " 回）";
}
}  // namespace box

namespace tooltip {
// completed is appended as given: an empty one adds nothing after the closing bracket.
std::string Left(const std::string& countdown, const std::string& end,
                 const std::string& completed) {
  return "残り " + countdown + "（" + end + " 終了）" + completed;
}

std::string Ahead(const std::string& countdown, const std::string& start, const std::string& end,
                  const std::string& completed) {
  return "開始まで " + countdown + "（" + start + " 開始、" + end + " 終了）" + completed;
}

std::string Completed(int32_t count) { return "完了 " + std::to_string(count) + " 回"; }

// Built on StoppedShort, so the long text begins like the short one: Stopped(0) gives "停止中（期間 0
// 秒）".
std::string Stopped(int64_t periodSeconds) {
  return std::string(StoppedShort) + "（期間 " + std::to_string(periodSeconds) + " 秒）";
}

// Days(2, "1:02:03") gives "2日 1:02:03".
std::string Days(int64_t days, const std::string& hms) {
  return std::to_string(days) + "日 " + hms;
}

std::string OfNamedTimer(const std::string& name, const std::string& text) {
  return name + ": " + text;
}
}  // namespace tooltip

namespace error {
std::string NotInteger(const std::string& text) { return "'" + text + "' は整数ではありません"; }

std::string NotDateOrTime(const std::string& text) {
  return "'" + text + "' は日付または時刻ではありません";
}

std::string NotDate(const std::string& text) { return "'" + text + "' は日付ではありません"; }

std::string NotTime(const std::string& text) { return "'" + text + "' は時刻ではありません"; }

std::string NotWritable(const std::string& fileName) { return fileName + " に書き込めません"; }

std::string NoConverter(const std::string& from, const std::string& to) {
  return "iconv has no converter from " + from + " to " + to;
}
}  // namespace error

namespace commandLine {
// ErrorLine("x") gives "Morvane: x\n".
std::string ErrorLine(const std::string& text) { return LinePrefix + text + "\n"; }

std::string UnknownArgument(const std::string& word) { return "unknown argument '" + word + "'"; }

std::string TwoCommands(const std::string& first, const std::string& second) {
  return "two commands at once: '" + first + "' and '" + second + "'";
}

// BadPeriod("abc", 100) gives "'--period abc': the period is a whole number of seconds, 1 to 100".
std::string BadPeriod(const std::string& value, int32_t ceiling) {
  return "'--period " + value + "': the period is a whole number of seconds, 1 to " +
         std::to_string(ceiling);
}

std::string BadName(const std::string& name) {
  // The limits in the message are words only; nothing here checks the name.
  return "'--name " + name + "': a name is 1 to 32 letters, digits, '-' or '_'";
}

std::string ListLine(const std::string& name, const std::string& status) {
  return name + ": " + status;
}

std::string NoLineModule(const std::string& why) {
  return "cannot load the line's Qt part: " + why;
}

std::string BadEndless(const std::string& value) {
  return "'--endless " + value + "': 'on' or 'off'";
}
}  // namespace commandLine

namespace notes {
std::string DroppedBad(const std::string& why) { return "dropped a command: " + why; }

std::string NotesLeftOut(int64_t count) {
  return "(" + std::to_string(count) + " notes left out) ";
}
}  // namespace notes

}  // namespace morvane::texts
