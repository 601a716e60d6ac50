// The "--" words of the command line, the messages that carry them between
// processes, and the status a running line gives.
#include <gtest/gtest.h>

#include "line/RemoteCommand.h"
#include "time/MSecs.h"

namespace morvane {

namespace {

// Now gives a clock reading in whole milliseconds for TimeLeftReading::now. At widens the same
// reading to long double, the type the cases pass to .start.
int64_t Now(const std::string& text) { return DateTimeTextToMSecs(text); }
long double At(const std::string& text) {
  return static_cast<long double>(DateTimeTextToMSecs(text));
}

// A command line whose first argument is not a "--" word yields no RemoteArguments at all, so it
// is not a remote command. Only the first argument decides, as "--restart" after "90" shows.
TEST(RemoteCommandTest, OldCommandLinesAreNoCommands) {
  EXPECT_FALSE(ParseRemoteArguments({}));
  EXPECT_FALSE(ParseRemoteArguments({"90"}));
  EXPECT_FALSE(ParseRemoteArguments({"90", "--restart"}));  // the second argument is ignored
}

// Each case either parses to exactly one request or is refused with an error text that must
// contain errorNames. Every case here starts with a "--" word, so ParseRemoteArguments always
// returns a value.
TEST(RemoteCommandTest, WordsMakeOneRequestOrNameTheFault) {
  struct Case {
    std::vector<std::string> words;
    std::optional<RemoteRequest> request;
    // Set only for refused cases; the accepted ones carry nullptr and never reach the find below.
    const char* errorNames;  // a part of the message, when refused
  };
  using enum RemoteVerb;
  // --period takes 1 to 2000000000 seconds. Leading zeros are accepted even past what an int64
  // holds, so the 29-digit "…0001" gives 1. Values that are too large, zero, signed, fractional,
  // full-width or missing are refused with the text quoted. --json and --follow come in any order
  // but only with --status. A second verb of any kind is "two commands".
  const Case cases[] = {
      {{"--restart"}, RemoteRequest{.verb = Restart}, nullptr},
      {{"--period", "90"}, RemoteRequest{.verb = Period, .period = 90}, nullptr},
      {{"--period", "0007"}, RemoteRequest{.verb = Period, .period = 7}, nullptr},
      {{"--period", "2000000000"}, RemoteRequest{.verb = Period, .period = 2'000'000'000}, nullptr},
      {{"--hourly"}, RemoteRequest{.verb = Hourly}, nullptr},
      {{"--endless", "on"}, RemoteRequest{.verb = Endless, .endlessOn = true}, nullptr},
      {{"--endless", "off"}, RemoteRequest{.verb = Endless, .endlessOn = false}, nullptr},
      {{"--end"}, RemoteRequest{.verb = End}, nullptr},
      {{"--quit"}, RemoteRequest{.verb = Quit}, nullptr},
      {{"--status"}, RemoteRequest{.verb = Status}, nullptr},
      {{"--status", "--json"}, RemoteRequest{.verb = Status, .json = true}, nullptr},
      {{"--json", "--status"}, RemoteRequest{.verb = Status, .json = true}, nullptr},
      {{"--status", "--follow"}, RemoteRequest{.verb = Status, .follow = true}, nullptr},
      {{"--status", "--follow", "--json"},
       RemoteRequest{.verb = Status, .json = true, .follow = true},
       nullptr},
      {{"--status", "--json", "--follow"},
       RemoteRequest{.verb = Status, .json = true, .follow = true},
       nullptr},
      {{"--follow"}, std::nullopt, "'--follow' goes with '--status'"},
      {{"--restart", "--follow"}, std::nullopt, "'--follow' goes with '--status' only"},
      {{"--status", "--follow", "--quit"}, std::nullopt, "two commands"},
      {{"--period", "2000000001"}, std::nullopt, "2000000001"},
      {{"--period", "2000000001"}, std::nullopt, "seconds, 1 to 2000000000"},
      {{"--period", "00000000000000000000000000001"},
       RemoteRequest{.verb = Period, .period = 1},
       nullptr},
      {{"--period", "99999999999999999999999"}, std::nullopt, "99999999999999999999999"},
      {{"--period", "0"}, std::nullopt, "'--period 0'"},
      {{"--period", "-5"}, std::nullopt, "-5"},
      {{"--period", "+5"}, std::nullopt, "+5"},
      {{"--period", "1.5"}, std::nullopt, "1.5"},
      {{"--period", "９０"}, std::nullopt, "９０"},
      {{"--period"}, std::nullopt, "--period"},
      {{"--period", "--restart"}, std::nullopt, "--restart"},
      {{"--endless"}, std::nullopt, "--endless"},
      {{"--endless", "yes"}, std::nullopt, "--endless"},
      {{"--frobnicate"}, std::nullopt, "'--frobnicate'"},
      {{"--restart", "extra"}, std::nullopt, "'extra'"},
      {{"--restart", "--quit"}, std::nullopt, "two commands"},
      {{"--status", "--status"}, std::nullopt, "two commands"},
      {{"--json"}, std::nullopt, "--json"},
      {{"--quit", "--json"}, std::nullopt, "--json"},
  };
  // The printed word list labels every failure, so one bad case among many is easy to find.
  for (const Case& c : cases) {
    const std::string name = ::testing::PrintToString(c.words);
    const std::optional<RemoteArguments> parsed = ParseRemoteArguments(c.words);
    // ASSERT stops at a case that gave no value, since the checks below read through the optional.
    ASSERT_TRUE(parsed) << name;
    // The error text is appended so a case accepted or refused the wrong way shows the parser's
    // reason.
    ASSERT_EQ(parsed->request.has_value(), c.request.has_value()) << name << parsed->error;
    if (c.request) {
      EXPECT_EQ(parsed->request->verb, c.request->verb) << name;
      EXPECT_EQ(parsed->request->period, c.request->period) << name;
      EXPECT_EQ(parsed->request->endlessOn, c.request->endlessOn) << name;
      EXPECT_EQ(parsed->request->json, c.request->json) << name;
      EXPECT_EQ(parsed->request->follow, c.request->follow) << name;
      // What the caller sends, the running copy reads as the same request.
      const RemoteArguments back = ParseRemoteMessage(RemoteMessage(*parsed->request));
      // ParseRemoteMessage returns RemoteArguments directly; a refused message shows as an empty
      // request, not as an empty optional.
      ASSERT_TRUE(back.request) << name;
      // Comparing the encoded messages checks every field RemoteMessage carries at once; follow is
      // also checked on its own.
      EXPECT_EQ(RemoteMessage(*back.request), RemoteMessage(*parsed->request)) << name;
      EXPECT_EQ(back.request->follow, c.request->follow) << name;
    } else {
      // errorNames is only a fragment: the quoted word or range must appear somewhere in the
      // error, whatever the rest of the wording.
      EXPECT_NE(parsed->error.find(c.errorNames), std::string::npos) << name << parsed->error;
    }
  }
}

// Messages are words separated by newlines, as "--period\n90" round-tripping shows.
TEST(RemoteCommandTest, MessagesFromElsewhereAreReadWithCare) {
  EXPECT_EQ(RemoteMessage(*ParseRemoteMessage("--period\n90").request), "--period\n90");
  // Refused: empty text, a lone newline, a missing value, a trailing empty line, an embedded NUL,
  // a repeated --json followed by a second verb, and a 5000-digit value.
  for (const std::string& bad :
       {std::string(), std::string("\n"), std::string("--period\n"), std::string("--restart\n\n"),
        std::string("--restart\0x", 11), std::string("--status\n--json\n--json\n--quit"),
        "--period\n" + std::string(5000, '1')}) {
    // PrintToString shows the NUL and newlines legibly in the failure text.
    EXPECT_FALSE(ParseRemoteMessage(bad).request) << ::testing::PrintToString(bad);
  }
  // A message one byte over RemoteMessageLimit is refused with an error that names 4096.
  EXPECT_NE(ParseRemoteMessage(std::string(RemoteMessageLimit + 1, 'x')).error.find("4096"),
            std::string::npos);
}

// DateMessage puts a deadline in milliseconds before the words, and ReadDatedMessage splits it off
// again. ArrivedTooLate holds only once now is past the deadline: at 5000 it still runs, at 5001
// it does not.
TEST(RemoteCommandTest, AMessageCarriesTheTimeAfterWhichItMustNotRun) {
  const DatedMessage dated = ReadDatedMessage(DateMessage("--period\n90", 5000));
  EXPECT_EQ(dated.deadlineMSecs, 5000);
  EXPECT_EQ(dated.message, "--period\n90");
  EXPECT_FALSE(ArrivedTooLate(dated, 5000));
  EXPECT_TRUE(ArrivedTooLate(dated, 5001));
  // Other D-Bus clients send the words alone: no deadline, never too late.
  struct Case {
    std::string text;
    std::optional<int64_t> deadline;
    std::string message;
  };
  // Only a plain non-negative number that fits is taken as a deadline, and "0" counts. An empty,
  // negative or 20-digit value, or "--until" with nothing after its number, leaves the text whole
  // for ParseRemoteMessage to judge.
  const Case cases[] = {
      {"--status", std::nullopt, "--status"},
      {"--until\n0\n--status", 0, "--status"},
      {"--until\n\n--status", std::nullopt, "--until\n\n--status"},
      {"--until\n-5\n--status", std::nullopt, "--until\n-5\n--status"},
      {"--until\n99999999999999999999\n--status", std::nullopt,
       "--until\n99999999999999999999\n--status"},
      {"--until\n12", std::nullopt, "--until\n12"},
  };
  for (const Case& c : cases) {
    const DatedMessage read = ReadDatedMessage(c.text);
    EXPECT_EQ(read.deadlineMSecs, c.deadline) << c.text;
    EXPECT_EQ(read.message, c.message) << c.text;
    // At now 0 no case is too late: undated ones never are, and deadline 0 is not yet past.
    EXPECT_FALSE(ArrivedTooLate(read, 0)) << c.text;
  }
  // What does not read as a deadline is refused with the rest.
  EXPECT_FALSE(ParseRemoteMessage(ReadDatedMessage("--until\nx\n--status").message).request);
}

// DecodeReply reads a leading exit code ended by a newline, with the output after it, which may
// itself hold newlines. The refused texts show it needs the newline and a code from 0 to 255.
TEST(RemoteCommandTest, RepliesCarryTheExitCodeAndTheOutput) {
  const std::optional<RemoteReply> reply = DecodeReply(EncodeReply({3, "a\nb"}));
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->exitCode, 3);
  EXPECT_EQ(reply->output, "a\nb");
  for (const char* bad : {"", "0", "x\n", "-1\n", "256\n", "99999999999\n"}) {
    EXPECT_FALSE(DecodeReply(bad)) << bad;
  }
}

// A round trip keeps an ordinary line, a line holding a newline, and the end item with an empty
// line.
TEST(RemoteCommandTest, AFollowerHearsLinesAndTheEndAndNothingElse) {
  for (const StreamItem& item :
       {StreamItem{.end = false, .line = "残り 0:01（10:15 終了）"},
        StreamItem{.end = false, .line = "line\nend"}, StreamItem{.end = true, .line = {}}}) {
    const std::optional<StreamItem> back = DecodeStreamItem(EncodeStreamItem(item));
    ASSERT_TRUE(back) << item.line;
    EXPECT_EQ(back->end, item.end) << item.line;
    EXPECT_EQ(back->line, item.line);
  }
  // Empty text, a bare tag, text with no tag, an unknown tag and a wrong-case tag are all refused.
  for (const char* bad : {"", "end\n", "line", "0\nline", "END"}) {
    EXPECT_FALSE(DecodeStreamItem(bad)) << bad;
  }
}

// RemoteAddress gives 16 lowercase hex characters. Equal path and section give the same address,
// and changing either one gives another, so each settings file and section has its own.
TEST(RemoteCommandTest, EachSettingsFileAndSectionHasAnAddressOfItsOwn) {
  const std::string a = RemoteAddress("/opt/m/Morvane.ini", "Morvane");
  EXPECT_EQ(a.size(), 16u);
  EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_EQ(a, RemoteAddress("/opt/m/Morvane.ini", "Morvane"));
  EXPECT_NE(a, RemoteAddress("/opt/m/Other.ini", "Morvane"));
  EXPECT_NE(a, RemoteAddress("/opt/m/Morvane.ini", "Other"));
}

// The plain text equals the tooltip, and the JSON keeps a fixed key order. start and end are left
// out when stopped, and percentage is the share of the period still left.
TEST(RemoteCommandTest, StatusTellsWhatTheTooltipAndTheLineShow) {
  struct Case {
    const char* name;
    TimeLeftReading reading;
    const char* text;
    const char* json;
  };
  // The period in milliseconds; the JSON reports it as 3600 seconds.
  const int64_t hour = 3'600'000;
  // Worked numbers: 14:18:37 in 14:00–15:00 leaves 41:23, 2483 of 3600 s, rounded to 69 %. In
  // endless mode the periods ending at 15:00 and 16:00 have run out since the start, so the
  // counter of 3 shows as 5. The current period is then 16:00–17:00 with 15:00 left, which is 25
  // %. Before the start the percentage is 100; at the very end it is 0.
  const Case cases[] = {
      {"running, 69 % left",
       {.now = Now("2026/12/15 14:18:37"), .start = At("2026/12/15 14:00:00"), .period = hour},
       "残り 41:23（15:00 終了）",
       R"({"text": "41:23", "tooltip": "残り 41:23（15:00 終了）", "percentage": 69, )"
       R"("class": "running", "count": 0, "start": "2026/12/15 14:00:00", )"
       R"("end": "2026/12/15 15:00:00", "period": 3600})"},
      {"ahead, from midnight",
       {.now = Now("2026/12/15 23:30:00"), .start = At("2026/12/16"), .period = hour},
       "開始まで 30:00（12/16 00:00 開始、12/16 01:00 終了）",
       R"({"text": "30:00", "tooltip": "開始まで 30:00（12/16 00:00 開始、12/16 01:00 終了）", )"
       R"("percentage": 100, "class": "ahead", "count": 0, "start": "2026/12/16 00:00:00", )"
       R"("end": "2026/12/16 01:00:00", "period": 3600})"},
      {"stopped",
       {.now = Now("2026/12/15 14:18:37"), .start = At("2026/12/15 14:00:00"), .period = 0},
       "停止中（期間 0 秒）",
       R"({"text": "停止中", "tooltip": "停止中（期間 0 秒）", "percentage": 100, )"
       R"("class": "stopped", "count": 0, "period": 0})"},
      {"endless, two periods run out since",
       {.now = Now("2026/12/15 16:45:00"),
        .start = At("2026/12/15 14:00:00"),
        .period = hour,
        .endless = true,
        .endlessCount = 3},
       "残り 15:00（17:00 終了）完了 5 回",
       R"({"text": "15:00", "tooltip": "残り 15:00（17:00 終了）完了 5 回", "percentage": 25, )"
       R"("class": "running", "count": 5, "start": "2026/12/15 16:00:00", )"
       R"("end": "2026/12/15 17:00:00", "period": 3600})"},
      {"the last moment",
       {.now = Now("2026/12/15 15:00:00"), .start = At("2026/12/15 14:00:00"), .period = hour},
       "残り 0:00（15:00 終了）",
       R"({"text": "0:00", "tooltip": "残り 0:00（15:00 終了）", "percentage": 0, )"
       R"("class": "running", "count": 0, "start": "2026/12/15 14:00:00", )"
       R"("end": "2026/12/15 15:00:00", "period": 3600})"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StatusText(c.reading), c.text) << c.name;
    // The name comes first, for "--list".
    EXPECT_EQ(StatusJson("tea", c.reading), R"({"name": "tea", )" + std::string(c.json + 1))
        << c.name;
  }
  // A renamed program file may bring any character into the name.
  const TimeLeftReading stopped{.now = Now("2026/12/15 14:18:37")};
  EXPECT_TRUE(StatusJson("a\"b\\c\x01", stopped).starts_with(R"({"name": "a\"b\\c\u0001", )"))
      << StatusJson("a\"b\\c\x01", stopped);
}

}  // namespace

}  // namespace morvane
