/*
 * Checks the Win32 line menu against what Windows reports about the popup it builds. ItemsOf reads
 * the menu back through GetMenuItemInfoW into trees of Item, and Choose passes OnCommand the
 * command id Windows would send. The tests register actions with AddAction, which returns each
 * action's index. They set captions, check marks, greying and choices either before or after
 * SetPopupMenu builds the menu. Then they compare the menu with the expected Items, and the
 * FakeLineEvents record of triggered actions and choices with the expected calls.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "FakeLineEvents.h"
#include "Win32LineMenu.h"

namespace morvane {

namespace {

// A menu item as the user sees it; a submenu's choices as items of their own.
struct Item {
  // Holds the caption with its shortcut suffix, for example "開始(&S)\tCtrl+S".
  std::wstring text;  // empty for a separator
  bool checked = false;
  bool greyed = false;
  std::vector<Item> choices{};

  // The defaulted equality compares text, both marks and the whole tree of choices, so a submenu
  // that differs anywhere fails the check.
  bool operator==(const Item&) const = default;
};

// A separator is read back as an Item with empty text, no marks and no choices, whatever state
// Windows gives it.
const Item Separator{};

// gtest calls this to print an Item in failure messages. Each wide character is cast to a char on
// its own, so only ASCII text prints as written; the comparison itself is unaffected.
void PrintTo(const Item& item, std::ostream* out) {
  *out << "{\"" << std::string(item.text.begin(), item.text.end()) << "\""
       << (item.checked ? " checked" : "") << (item.greyed ? " greyed" : "");
  for (const Item& choice : item.choices) {
    *out << " ";
    PrintTo(choice, out);
  }
  *out << "}";
}

// Reads the menu item by item, by position, and recurses into each submenu, so the result mirrors
// the menu's whole tree.
std::vector<Item> ItemsOf(HMENU menu) {
  std::vector<Item> items;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    // The buffer holds 255 wide characters and a terminator. cch gives Windows that same size.
    wchar_t text[256] = {};
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_STRING | MIIM_SUBMENU;
    info.dwTypeData = text;
    info.cch = 256;
    // EXPECT rather than ASSERT: gtest's ASSERT macros only work in functions that return void,
    // and this one returns the items.
    EXPECT_TRUE(GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info));
    if ((info.fType & MFT_SEPARATOR) != 0) {
      items.push_back(Separator);  // greyed by nature
      continue;
    }
    // The std::wstring is built from the buffer up to its first null, which is the caption as
    // Windows stored it.
    Item item{text, (info.fState & MFS_CHECKED) != 0, (info.fState & MFS_GRAYED) != 0, {}};
    if (info.hSubMenu != nullptr) item.choices = ItemsOf(info.hSubMenu);
    items.push_back(item);
  }
  return items;
}

// What Windows sends when an item of the menu is chosen.
void Choose(Win32LineMenu& menu, HMENU from, int position) {
  // The high word 0 marks a command from a menu, as opposed to 1 for one from an accelerator. The
  // low word carries the item's id.
  menu.OnCommand(MAKEWPARAM(GetMenuItemID(from, position), 0));
}

class Win32LineMenuTest : public ::testing::Test {
 protected:
  [[nodiscard]] std::vector<Item> Items() const {
    // Before SetPopupMenu no menu exists, so there is nothing to read back.
    if (menu.Handle() == nullptr) return {};
    return ItemsOf(menu.Handle());
  }

  FakeLineEvents events;
  Win32LineMenu menu{events};
};

TEST_F(Win32LineMenuTest, EntriesShowCaptionsShortcutsAndSeparatorsInOrder) {
  EXPECT_EQ(menu.AddAction({"タイマー再設定(&T)", 'T'}), 0);
  EXPECT_EQ(menu.AddAction({"60分エンドレスタイマー(&6)", '6'}), 1);
  EXPECT_EQ(menu.AddAction({"No shortcut", 0}), 2);
  EXPECT_EQ(menu.Handle(), nullptr) << "no menu before the core sets its entries";

  // Entries are action indices in display order. Traced: 1, then a separator for nullopt, then 0
  // and 2, then separators for 7 and -1, which name no action. An action with key 0 gets no
  // "\tCtrl+" suffix.
  menu.SetPopupMenu({1, std::nullopt, 0, 2, 7, -1});
  EXPECT_EQ(Items(), (std::vector<Item>{{L"60分エンドレスタイマー(&6)\tCtrl+6"},
                                        Separator,
                                        {L"タイマー再設定(&T)\tCtrl+T"},
                                        {L"No shortcut"},
                                        Separator,
                                        Separator}))
      << "an entry of no action stands as a separator";
}

// Each change shows whether it comes before the menu is built or after, on
// an entry of its own or one that opens a submenu.
TEST_F(Win32LineMenuTest, CaptionsCheckMarksAndGreyingFollowTheCore) {
  // Each case changes action 0 only; action 1 must come out untouched, as the item second below.
  struct Case {
    const char* name;
    std::function<void(port::LineMenu&)> change;
    Item first;
  };
  const Case cases[] = {
      {"new caption",
       [](port::LineMenu& m) { m.SetActionCaption(0, "終了(&X)"); },
       {L"終了(&X)\tCtrl+S"}},
      {"checked",
       [](port::LineMenu& m) { m.SetActionChecked(0, true); },
       {L"開始(&S)\tCtrl+S", true}},
      {"checked, then not",
       [](port::LineMenu& m) {
         m.SetActionChecked(0, true);
         m.SetActionChecked(0, false);
       },
       {L"開始(&S)\tCtrl+S"}},
      {"greyed",
       [](port::LineMenu& m) { m.SetActionEnabled(0, false); },
       {L"開始(&S)\tCtrl+S", false, true}},
      {"greyed, then enabled",
       [](port::LineMenu& m) {
         m.SetActionEnabled(0, false);
         m.SetActionEnabled(0, true);
       },
       {L"開始(&S)\tCtrl+S"}},
      {"checked and greyed",
       [](port::LineMenu& m) {
         m.SetActionEnabled(0, false);
         m.SetActionChecked(0, true);
       },
       {L"開始(&S)\tCtrl+S", true, true}},
      {"indices out of range",
       [](port::LineMenu& m) {
         // Only actions 0 and 1 exist, so -1 and 2 are out of range. Each call must leave both
         // items unchanged.
         m.SetActionCaption(2, "x");
         m.SetActionChecked(-1, true);
         m.SetActionEnabled(2, false);
         m.SetActionChoices(-1, {"x"}, 0);
         m.SetActionChoices(2, {"x"}, 0);
       },
       {L"開始(&S)\tCtrl+S"}},
  };
  const Item second{L"停止(&P)\tCtrl+P"};
  // Seven cases, each run on a fresh menu and events in all four orders (before or after the
  // build, with or without a submenu), make 28 checks.
  for (const bool menuFirst : {false, true}) {
    for (const bool submenu : {false, true}) {
      for (const Case& c : cases) {
        FakeLineEvents caseEvents;
        Win32LineMenu caseMenu(caseEvents);
        caseMenu.AddAction({"開始(&S)", 'S'});
        caseMenu.AddAction({"停止(&P)", 'P'});
        // One choice, "c", checked at index 0, so the expected first item gets the checked choice
        // "c".
        if (submenu) caseMenu.SetActionChoices(0, {"c"}, 0);
        if (menuFirst) caseMenu.SetPopupMenu({0, 1});
        c.change(caseMenu);
        if (!menuFirst) caseMenu.SetPopupMenu({0, 1});
        Item first = c.first;
        if (submenu) first.choices = {{L"c", true}};
        EXPECT_EQ(ItemsOf(caseMenu.Handle()), (std::vector<Item>{first, second}))
            << c.name << (submenu ? ", with a submenu" : "")
            << (menuFirst ? ", after the menu was built" : ", before the menu was built");
      }
    }
  }
}

TEST_F(Win32LineMenuTest, ChoicesFormASubmenuWithTheirCheckMark) {
  menu.AddAction({"モニター(&M)", 'M'});
  menu.AddAction({"終了(&X)", 'X'});
  // The checked index 1 marks only the second choice. The display names are taken as plain text.
  menu.SetActionChoices(0, {"\\\\.\\DISPLAY1", "\\\\.\\DISPLAY2", "ディスプレイ"}, 1);
  menu.SetPopupMenu({0, 1});
  EXPECT_EQ(Items(), (std::vector<Item>{
                         {L"モニター(&M)\tCtrl+M",
                          false,
                          false,
                          {{L"\\\\.\\DISPLAY1"}, {L"\\\\.\\DISPLAY2", true}, {L"ディスプレイ"}}},
                         {L"終了(&X)\tCtrl+X"}}));

  // Each call replaces the choices; a checked choice out of range checks none.
  for (const int checked : {-1, 2}) {
    // With two choices, both -1 and 2 are out of range, so neither A nor B is checked.
    menu.SetActionChoices(0, {"A", "B"}, checked);
    EXPECT_EQ(Items().at(0).choices, (std::vector<Item>{{L"A"}, {L"B"}})) << checked;
  }
  menu.SetActionChoices(0, {"A", "B"}, 0);
  // A new caption on an action with a submenu keeps its choices. Checking action 1 marks only that
  // item.
  menu.SetActionCaption(0, "画面(&M)");
  menu.SetActionChecked(1, true);
  EXPECT_EQ(Items(), (std::vector<Item>{{L"画面(&M)\tCtrl+M", false, false, {{L"A", true}, {L"B"}}},
                                        {L"終了(&X)\tCtrl+X", true}}));
}

TEST_F(Win32LineMenuTest, ChosenItemsReachTheCoreAsTheirActionsAndChoices) {
  menu.AddAction({"a", 'A'});
  menu.AddAction({"b", 'B'});
  menu.AddAction({"c", 'C'});
  menu.SetActionChoices(1, {"b0", "b1", "b2"}, 0);
  // Positions: 0 is action 2, 1 a separator, 2 action 1 with its submenu, 3 action 0. So choosing
  // 3 and then 0 triggers actions 0 and 2, and choices 2 and 0 of the submenu arrive as (1, 2) and
  // (1, 0).
  menu.SetPopupMenu({2, std::nullopt, 1, 0});
  const HMENU popup = menu.Handle();
  Choose(menu, popup, 3);
  Choose(menu, popup, 0);
  const HMENU choices = GetSubMenu(popup, 2);
  ASSERT_NE(choices, nullptr);
  Choose(menu, choices, 2);
  Choose(menu, choices, 0);
  EXPECT_EQ(events.triggered, (std::vector<int>{0, 2}));
  EXPECT_EQ(events.choicesTriggered, (std::vector<std::pair<int, int>>{{1, 2}, {1, 0}}));

  // A greyed action does nothing, also when its command comes from its shortcut.
  menu.SetActionEnabled(0, false);
  // OnCommand is called directly, the way a shortcut's command would arrive. While action 0 is
  // greyed it adds nothing, and after it is enabled again it triggers once more.
  Choose(menu, popup, 3);
  EXPECT_EQ(events.triggered, (std::vector<int>{0, 2}));
  menu.SetActionEnabled(0, true);
  Choose(menu, popup, 3);
  EXPECT_EQ(events.triggered, (std::vector<int>{0, 2, 0}));
}

TEST_F(Win32LineMenuTest, CommandsOfNoActionAreIgnored) {
  menu.AddAction({"a", 'A'});
  menu.AddAction({"b", 'B'});
  menu.AddAction({"c", 'C'});
  menu.SetActionChoices(1, {"b0"}, 0);
  menu.SetActionChoices(2, {"c0"}, 0);
  menu.SetPopupMenu({0, 1, 2});
  // The ids a fourth action and its choices would have.
  const UINT firstAction = GetMenuItemID(menu.Handle(), 0);
  const UINT secondChoice = GetMenuItemID(GetSubMenu(menu.Handle(), 1), 0);
  const UINT thirdChoice = GetMenuItemID(GetSubMenu(menu.Handle(), 2), 0);
  // Makes sure the distance between the choice blocks is positive, so the derived id really lies
  // beyond the third action's choices.
  ASSERT_GT(thirdChoice, secondChoice);
  // Also tried: id 0, the id just below the first action's, and 0xFFFF, the largest value
  // MAKEWPARAM's low word can hold.
  for (const UINT id : {0u, firstAction - 1, firstAction + 3,
                        thirdChoice + (thirdChoice - secondChoice), 0xFFFFu}) {
    menu.OnCommand(MAKEWPARAM(id, 0));
  }
  EXPECT_TRUE(events.triggered.empty());
  EXPECT_TRUE(events.choicesTriggered.empty());
}

// A submenu holds as many choices as the block of commands of its action has
// room for; a longer list is cut short rather than reaching into the next
// action's commands.
TEST_F(Win32LineMenuTest, ALongListOfChoicesIsCutShortOfTheNextAction) {
  menu.AddAction({"a", 'A'});
  menu.AddAction({"b", 'B'});
  menu.SetActionChoices(1, {"b0"}, 0);
  std::vector<std::string> many;
  // 500 choices, far more than the block of ids before action 1's choices can hold.
  for (int i = 0; i < 500; ++i) many.push_back(std::to_string(i));
  menu.SetActionChoices(0, many, 0);
  menu.SetPopupMenu({0, 1});
  const HMENU choices = GetSubMenu(menu.Handle(), 0);
  const int count = GetMenuItemCount(choices);
  ASSERT_GT(count, 0);
  // The submenu was cut short: it has at least one item and fewer than 500.
  ASSERT_LT(count, 500);
  // The last choice that made it into the menu still reaches the core with its own index, so no
  // ids were shifted when the list was cut.
  Choose(menu, choices, count - 1);
  EXPECT_EQ(events.choicesTriggered, (std::vector<std::pair<int, int>>{{0, count - 1}}));
  // The ids of b's choices come after a's last one.
  EXPECT_GT(GetMenuItemID(GetSubMenu(menu.Handle(), 1), 0), GetMenuItemID(choices, count - 1));
}

}  // namespace

}  // namespace morvane
