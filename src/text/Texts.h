// Every text the program shows its user, grouped by where it shows, so that a
// translation replaces this file and Texts.cpp and nothing else. It lies on
// the ground floor because every layer has texts of its own for the user:
// the parse errors of text and time, the settings file's error and default
// end message, the line's menus and boxes, the command line's answers. It
// depends on nothing, so it pulls no rule down with it. Data that a reader
// never sees as words (INI keys, D-Bus names, file names, date formats)
// stays with the code that uses it.
#pragma once

#include <cstdint>
#include <string>

namespace morvane::texts {

// The captions of the line's menu and the tray icon's menu; "(&X)" marks the
// key of each entry.
namespace menu {
inline constexpr char AskPeriodAndRestart[] = "タイマー設定／再スタート(&A)";
inline constexpr char Restart[] = "再スタート(&R)";
inline constexpr char HourlyPreset[] = "60分エンドレスタイマー(&6)";
inline constexpr char ToggleEndless[] = "エンドレス(&E)";
inline constexpr char ToggleEndMessage[] = "終了時メッセージ(&M)";
inline constexpr char ToggleTaskbarButton[] = "アイコン表示(&I)";
inline constexpr char ChooseColor[] = "カラー設定(&O)";
inline constexpr char AskThickness[] = "ラインの太さ(&W)";
inline constexpr char ToggleContinue[] = "終了後もタイマーを続ける(&C)";
inline constexpr char OpenHelp[] = "ヘルプ(&H)";
inline constexpr char ShowVersion[] = "バージョン(&V)";
inline constexpr char EndTimer[] = "タイマー終了(&P)";
inline constexpr char Exit[] = "終了(&X)";
inline constexpr char ChooseDisplay[] = "モニター(&N)";
inline constexpr char ToggleTrayIcon[] = "通知領域アイコン(&Y)";
inline constexpr char ToggleClickThrough[] = "クリック透過(&K)";
inline constexpr char ToggleEndNotice[] = "期間終了を通知(&B)";

// The captions that name what the entry changes from and to.
inline constexpr char HorizontalToVertical[] = "横から縦ラインに変更する(&Z)";
inline constexpr char VerticalToHorizontal[] = "縦から横ラインに変更する(&Z)";
inline constexpr char ShortenFromLeft[] = "左から短くに変更する(&D)";
inline constexpr char ShortenFromRight[] = "右から短くに変更する(&D)";
inline constexpr char ShortenFromTop[] = "上から短くに変更する(&D)";
inline constexpr char ShortenFromBottom[] = "下から短くに変更する(&D)";

// "2026/12/15 14:00:00 スタート日時(&S)"
[[nodiscard]] std::string EditStart(const std::string& start);
// "<launch time>（起動日時）をスタート日時に(&U)"
[[nodiscard]] std::string StartAtLaunchTime(const std::string& launchTime);
// "タイマー設定 1日2時間3分4秒(&T)"; a part that is 0 is left out. Its last
// four characters are the key's mark: the period prompt's title leaves them.
[[nodiscard]] std::string AskPeriod(int32_t days, int32_t hours, int32_t minutes, int32_t seconds);
// An entry of the display choice: "1: 1920×1080 (主)".
[[nodiscard]] std::string Display(int32_t position, int32_t width, int32_t height, bool primary);
}  // namespace menu

// The input boxes: their titles and prompts.
namespace prompt {
inline constexpr char Period[] = "秒単位で指定してください\r\n（2,000,000,000≒63年まで）";
inline constexpr char Thickness[] = "ピクセル単位で指定してください";
inline constexpr char HeightTitle[] = "ラインの太さ(Height)";
inline constexpr char WidthTitle[] = "ラインの太さ(Width)";
inline constexpr char EndMessageTitle[] = "終了時メッセージ";
// The input box's buttons, where the desktop does not name them itself.
inline constexpr char Ok[] = "OK";
inline constexpr char Cancel[] = "Cancel";
}  // namespace prompt

// The message boxes, the start dialog and the end-of-period notice.
namespace box {
// The end message until the user writes one of their own.
inline constexpr char DefaultEndMessage[] = "時間がきました、お次は？";
// The version box: "\"Morvane.exe\"  version 2.0", the maker's notice, and
// where the settings are kept.
[[nodiscard]] std::string VersionLine(const std::string& name, const std::string& version);
[[nodiscard]] std::string Notice(const std::string& years);
[[nodiscard]] std::string SettingsFile(const std::string& fileName);
// Help asked for, and no help file at path.
[[nodiscard]] std::string NoHelpFile(const std::string& path);

inline constexpr char StartDialogCaption[] = "タイマー開始時間";
inline constexpr char StartDialogOk[] = "&OK";
inline constexpr char StartDialogCancel[] = "&Cancel";
inline constexpr char StartDialogNow[] = "&Now";

// The desktop's notice of an endless period that ran out, with the count
// of periods completed.
[[nodiscard]] std::string EndlessPeriodOver(int32_t completed);
}  // namespace box

// The tooltip, and the status a command line asks for.
namespace tooltip {
// "残り 41:23（15:00 終了）" and the completed part, if any.
[[nodiscard]] std::string Left(const std::string& countdown, const std::string& end,
                               const std::string& completed);
// "開始まで 5:00（15:00 開始、16:00 終了）" and the completed part, if any.
[[nodiscard]] std::string Ahead(const std::string& countdown, const std::string& start,
                                const std::string& end, const std::string& completed);
// "完了 3 回": the periods an endless timer has completed.
[[nodiscard]] std::string Completed(int32_t count);
// "停止中（期間 0 秒）": no period above zero.
[[nodiscard]] std::string Stopped(int64_t periodSeconds);
// The status bar's short text of a line that stands still.
inline constexpr char StoppedShort[] = "停止中";
// A countdown of a day or more: "2日 1:02:03".
[[nodiscard]] std::string Days(int64_t days, const std::string& hms);
// "tea: 残り 41:23（15:00 終了）": the tray icon's text of a timer that
// "--name" named, so that the icons of several timers tell them apart.
[[nodiscard]] std::string OfNamedTimer(const std::string& name, const std::string& text);
}  // namespace tooltip

// The error box.
namespace error {
[[nodiscard]] std::string NotInteger(const std::string& text);
[[nodiscard]] std::string NotDateOrTime(const std::string& text);
[[nodiscard]] std::string NotDate(const std::string& text);
[[nodiscard]] std::string NotTime(const std::string& text);
// fileName: the full path.
[[nodiscard]] std::string NotWritable(const std::string& fileName);
inline constexpr char Unknown[] = "Unknown error";
// A system without the text converter the settings file needs.
[[nodiscard]] std::string NoConverter(const std::string& from, const std::string& to);
}  // namespace error

// What the command line prints: its own errors, the usage line, and what a
// running copy answers.
namespace commandLine {
// Begins every line the program writes to stderr.
inline constexpr char LinePrefix[] = "Morvane: ";
// LinePrefix, text and a line end.
[[nodiscard]] std::string ErrorLine(const std::string& text);
inline constexpr char Usage[] =
    "usage: Morvane [--name NAME] [SECONDS | --restart | --period SECONDS | --hourly | "
    "--endless on|off | --end | --quit | --status [--json] [--follow]] | --list [--json]";

[[nodiscard]] std::string UnknownArgument(const std::string& word);
[[nodiscard]] std::string TwoCommands(const std::string& first, const std::string& second);
inline constexpr char PeriodNeedsSeconds[] = "'--period' needs a number of seconds";
[[nodiscard]] std::string BadPeriod(const std::string& value, int32_t ceiling);
inline constexpr char EndlessNeedsOnOff[] = "'--endless' needs 'on' or 'off'";
[[nodiscard]] std::string BadEndless(const std::string& value);
inline constexpr char JsonAlone[] = "'--json' goes with '--status'";
inline constexpr char JsonWithoutStatus[] = "'--json' goes with '--status' only";
inline constexpr char FollowAlone[] = "'--follow' goes with '--status'";
inline constexpr char FollowWithoutStatus[] = "'--follow' goes with '--status' only";
inline constexpr char MessageTooLarge[] = "a message of over 4096 bytes";
inline constexpr char NameNeedsName[] = "'--name' needs a name";
[[nodiscard]] std::string BadName(const std::string& name);
inline constexpr char NameComesFirst[] = "'--name NAME' comes first";
inline constexpr char ListTakesJsonOnly[] =
    "'--list' lists every timer: it goes with '--json' only, and with no '--name'";
// A line of "--list": "tea: 残り 2:59（15:00 終了）".
[[nodiscard]] std::string ListLine(const std::string& name, const std::string& status);

inline constexpr char NoRunningCopy[] = "no running copy";
inline constexpr char NoAnswer[] = "the running copy did not answer";
inline constexpr char Unreachable[] = "could not reach a running copy in time; nothing was sent";
inline constexpr char UnreadableAnswer[] = "the running copy's answer is unreadable";
// A follower's line went away without ending: killed, or its channel broke.
inline constexpr char Vanished[] = "the running copy went away without ending the line";
inline constexpr char NoDisplay[] =
    "no X display; set DISPLAY (or QT_QPA_PLATFORM=offscreen to run without one)";
// The program's Qt part could not be loaded; why: the loader's reason.
[[nodiscard]] std::string NoLineModule(const std::string& why);

// The running copy's answers.
inline constexpr char BoxOpen[] =
    "a box is open in the running line; close it and try again (nothing was changed)";
inline constexpr char LineClosing[] = "the line is closing";
inline constexpr char CommandFailed[] = "the command failed; the line shows why";
inline constexpr char TooLate[] = "too late";
// The session bus's error to a caller whose message is too large to read.
inline constexpr char BusMessageTooLarge[] = "message too large";
}  // namespace commandLine

// The notes a running copy writes to stderr about the commands it serves.
namespace notes {
inline constexpr char DroppedLate[] = "dropped a command that came after its caller had given up";
[[nodiscard]] std::string DroppedBad(const std::string& why);
inline constexpr char AnotherCopyServes[] =
    "another copy serves this settings file; this copy takes its commands once it quits";
inline constexpr char TookOver[] = "the other copy quit; this copy takes the commands now";
inline constexpr char Oversized[] = "dropped an oversized command";
inline constexpr char NotOurs[] = "dropped a message that is not ours";
inline constexpr char OtherUser[] = "refused a command from another user";
inline constexpr char OutOfDescriptors[] =
    "out of file descriptors: taking no commands for a moment";
inline constexpr char UnsafeFolder[] =
    "the command socket's folder is not a private folder of this user: no socket";
inline constexpr char BusLost[] = "the session bus stopped answering: connecting again";
// The line kind the environment asked for (MORVANE_LINE) cannot be had.
[[nodiscard]] std::string UnknownLineKind(const std::string& variable);
[[nodiscard]] std::string NoWaylandDisplay(const std::string& variable);
[[nodiscard]] std::string NoLayerShell(const std::string& variable);
// The compositor ended the layer line's own connection.
inline constexpr char LayerLineLost[] =
    "the Wayland compositor closed the line's connection; the line ends";
// "(3 notes left out) ": in front of the next note that is written.
[[nodiscard]] std::string NotesLeftOut(int64_t count);
}  // namespace notes

}  // namespace morvane::texts
