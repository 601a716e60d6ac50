// The appearance commands.
#include "ProgramFixture.h"

namespace morvane {

namespace {

// Each test starts from a file with a 10:00 start, the line at top 300 and left 50, and
// thicknesses of 3 for Height and 4 for Width.
class AppearanceCommandsTest : public ProgramTest {
 protected:
  AppearanceCommandsTest() {
    WriteSettings({{"Start", "2026/12/15 10:00:00"},
                   {"Top", "300"},
                   {"Left", "50"},
                   {"Height", "3"},
                   {"Width", "4"}});
  }
};

TEST_F(AppearanceCommandsTest, OrientationAndDirectionChangeTheLineAtOnce) {
  struct Step {
    char key;
    const char* horizontalCaption;
    const char* vectorCaption;
    port::Bounds bounds;  // a quarter of the hour gone
    int32_t interval;
  };
  // Each press toggles one flag. The four steps hold the line vertically at the top, then
  // vertically at the bottom, then horizontally at the right, then horizontally at the left. With
  // three quarters of the hour left, the lengths 1440 and 780 are three quarters of 1920 and 1040.
  // The held end gives y 260 = 1040 - 780 and x 480 = 1920 - 1440. Each interval is a fifth of a
  // pixel of shrinking: 3600000 / (1040 * 5) rounds to 692, and 3600000 / (1920 * 5) is 375.
  const Step steps[] = {
      {'Z', "縦から横ラインに変更する(&Z)", "上から短くに変更する(&D)", {50, 0, 4, 780}, 692},
      {'D', "縦から横ラインに変更する(&Z)", "下から短くに変更する(&D)", {50, 260, 4, 780}, 692},
      {'Z', "横から縦ラインに変更する(&Z)", "右から短くに変更する(&D)", {480, 300, 1440, 3}, 375},
      {'D', "横から縦ラインに変更する(&Z)", "左から短くに変更する(&D)", {0, 300, 1440, 3}, 375},
  };
  Run([&](ScriptedDesktop& d) {
    for (const Step& step : steps) {
      d.PressShortcut(step.key);
      EXPECT_EQ(d.ActionByKey('Z').caption, step.horizontalCaption) << step.key;
      EXPECT_EQ(d.ActionByKey('D').caption, step.vectorCaption) << step.key;
      EXPECT_EQ(d.Line().Bounds(), step.bounds) << step.key;
      EXPECT_EQ(d.TickTimer().Interval(), step.interval) << step.key;
    }
  });
  // Both flags were toggled twice, so the stored values are back to those the run began with.
  EXPECT_EQ(Stored("HorizontalTrue"), "1");
  EXPECT_EQ(Stored("VectorTrue"), "1");
}

TEST_F(AppearanceCommandsTest, ThicknessPromptAsksForTheThicknessOfTheCurrentOrientation) {
  // The first press prompts again after "-1", " 5", "5.0" and the empty answer, then takes "007"
  // as 7. The null answer cancels the second press, and "12" answers the third.
  desktop.inputAnswers = {"-1", " 5", "5.0", "", "007", std::nullopt, "12"};
  Run([&](ScriptedDesktop& d) {
    d.PressShortcut('W');
    EXPECT_EQ(settings().height, 7);
    EXPECT_EQ(settings().width, 4);
    EXPECT_EQ(d.Line().Bounds().height, 7);

    d.PressShortcut('W');  // cancelled
    EXPECT_EQ(settings().height, 7);

    // Once the line is vertical, the same command asks for Width and leaves Height alone.
    d.PressShortcut('Z');
    d.PressShortcut('W');
    EXPECT_EQ(settings().width, 12);
    EXPECT_EQ(settings().height, 7);
    EXPECT_EQ(d.Line().Bounds().width, 12);
  });
  // There are five calls for the first press, one for the cancelled press and one for the width,
  // and each default is the current thickness.
  ASSERT_EQ(desktop.inputCalls.size(), 7u);
  EXPECT_EQ(desktop.inputCalls[0].title, "ラインの太さ(Height)");
  EXPECT_EQ(desktop.inputCalls[0].prompt, "ピクセル単位で指定してください");
  EXPECT_EQ(desktop.inputCalls[0].defaultText, "3");
  EXPECT_EQ(desktop.inputCalls[5].defaultText, "7");
  EXPECT_EQ(desktop.inputCalls[6].title, "ラインの太さ(Width)");
  EXPECT_EQ(desktop.inputCalls[6].defaultText, "4");
}

TEST_F(AppearanceCommandsTest, ThicknessOfZeroIsTakenAndTooBigIsAnError) {
  // Zero is taken as a thickness, while 2147483648, one past the largest int32_t, is reported once
  // and leaves the thickness at 0.
  desktop.inputAnswers = {"0", "2147483648"};
  Run([&](ScriptedDesktop& d) {
    d.PressShortcut('W');
    EXPECT_EQ(d.Line().Bounds().height, 0);
    d.PressShortcut('W');
    EXPECT_EQ(settings().height, 0);
    EXPECT_TRUE(d.TickTimer().Armed());
  });
  ASSERT_EQ(desktop.errors.size(), 1u);
  EXPECT_EQ(desktop.errors[0].text, "'2147483648' は整数ではありません.");
}

TEST_F(AppearanceCommandsTest, ColourChooserOpensWithTheLinesColour) {
  desktop.colorAnswers = {0x00FF8800u, std::nullopt};
  Run([&](ScriptedDesktop& d) {
    d.PressShortcut('O');
    EXPECT_EQ(d.Line().Color(), 0x00FF8800u);
    EXPECT_EQ(settings().color, 0x00FF8800);
    d.PressShortcut('O');  // cancelled
    EXPECT_EQ(d.Line().Color(), 0x00FF8800u);
    EXPECT_TRUE(d.TickTimer().Armed());
  });
  // The chooser opens with the line's colour each time: 255 before any choice, then the chosen
  // colour, which is stored in decimal as 16746496.
  EXPECT_EQ(desktop.colorCalls, (std::vector<uint32_t>{255u, 0x00FF8800u}));
  EXPECT_EQ(Stored("Color"), std::to_string(0x00FF8800));
}

TEST_F(AppearanceCommandsTest, TaskbarButtonFollowsTheIconCommandAtOnce) {
  WriteSettings({{"IconTrue", "0"}});
  Run([&](ScriptedDesktop& d) {
    EXPECT_EQ(d.Line().TaskbarButton(), false);
    EXPECT_FALSE(d.ActionByKey('I').checked);
    // Showing the taskbar button must not place the line again.
    const int placements = d.Line().Placements();
    d.PressShortcut('I');
    EXPECT_EQ(d.Line().TaskbarButton(), true);
    EXPECT_TRUE(d.ActionByKey('I').checked);
    EXPECT_EQ(d.Line().Placements(), placements) << "no tick";
  });
  EXPECT_EQ(Stored("IconTrue"), "1");
}

TEST_F(AppearanceCommandsTest, DragMovesTheLineAcrossItsEdgeOnly) {
  Run([&](ScriptedDesktop& d) {
    // Only the coordinate across the horizontal line's length moves it. y 450 places the line,
    // while x 700 is stored as Left but the line stays at the left edge with its 1440 pixels.
    d.DragTo(700, 450);
    EXPECT_EQ(settings().top, 450);
    EXPECT_EQ(settings().left, 700);
    EXPECT_EQ(d.Line().Bounds(), (port::Bounds{0, 450, 1440, 3}));
    EXPECT_TRUE(d.TickTimer().Armed());

    const int placements = d.Line().Placements();
    // A right click places the line once more and leaves the stored top as it was.
    d.RightClick();
    EXPECT_EQ(d.Line().Placements(), placements + 1);
    EXPECT_EQ(settings().top, 450);
  });
  EXPECT_EQ(Stored("Top"), "450");
  EXPECT_EQ(Stored("Left"), "700");
}

}  // namespace

}  // namespace morvane
