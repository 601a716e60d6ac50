#include <gtest/gtest.h>

#include <QAction>
#include <QWidget>

#include "FakeLineEvents.h"
#include "QtLineMenu.h"

namespace morvane {

namespace {

// A line whose keys Qt does not see (the layer line) runs the commands by
// their Ctrl keys through the menu.
TEST(QtLineMenuTest, TriggerShortcutRunsTheEnabledActionOfThatKeyOnly) {
  FakeLineEvents events;
  QWidget owner;  // hidden, as the layer line's
  QtLineMenu menu(owner, events);
  menu.AddAction({"&Restart", 'R'});
  menu.AddAction({"&Hourly", '6'});
  menu.AddAction({"&Taskbar", 0});
  menu.AddAction({"&Quit", 'X'});
  menu.SetActionEnabled(3, false);
  struct Case {
    char key;
    bool ran;
    std::vector<int> triggered;
  };
  const Case cases[] = {
      {'R', true, {0}},
      {'6', true, {1}},
      {'Q', false, {}},  // no action has it
      {'X', false, {}},  // greyed
  };
  for (const Case& c : cases) {
    events.triggered.clear();
    EXPECT_EQ(menu.TriggerShortcut(c.key), c.ran) << c.key;
    EXPECT_EQ(events.triggered, c.triggered) << c.key;
  }
}

TEST(QtLineMenuTest, TriggerShortcutLeavesTheCheckMarkToTheCore) {
  FakeLineEvents events;
  QWidget owner;
  QtLineMenu menu(owner, events);
  menu.AddAction({"&Endless", 'E'});
  menu.SetActionChecked(0, true);
  ASSERT_TRUE(menu.TriggerShortcut('E'));
  EXPECT_TRUE(owner.actions().at(0)->isChecked());
}

}  // namespace

}  // namespace morvane
