/*
 * Tests ChooseLine, which picks a layer surface or an X11 window from an optional requested kind,
 * a Wayland-session flag and a callback that reports layer-shell support, and returns the kind
 * with a note. The first test checks every listed combination against its expected kind and note.
 * The second counts the callback's calls over four cases, and only the unset request on a Wayland
 * session calls it.
 */
#include <gtest/gtest.h>

#include "app/LineChoice.h"
#include "text/Texts.h"

namespace morvane {

namespace {

TEST(LineChoiceTest, LayerSurfaceWhereTheCompositorOffersItUnlessTheUserSaysX11) {
  struct Case {
    const char* name;
    std::optional<std::string> requested;
    bool waylandSession, layerShell;
    LineKind kind;
    std::string note;
  };
  using texts::notes::NoLayerShell, texts::notes::NoWaylandDisplay, texts::notes::UnknownLineKind;
  // An empty request counts as unset. "Wayland" (capitalised) and "layer\n" are unknown words:
  // they get the automatic choice, plus an UnknownLineKind note naming the variable.
  const Case cases[] = {
      {"unset on sway", std::nullopt, true, true, LineKind::LayerSurface, ""},
      {"empty on sway", "", true, true, LineKind::LayerSurface, ""},
      {"unset on GNOME or weston", std::nullopt, true, false, LineKind::X11Window, ""},
      {"unset on X11", std::nullopt, false, false, LineKind::X11Window, ""},
      {"x11 on sway", "x11", true, true, LineKind::X11Window, ""},
      {"wayland on sway", "wayland", true, true, LineKind::LayerSurface, ""},
      {"wayland on weston", "wayland", true, false, LineKind::X11Window,
       NoLayerShell(LineChoiceVariable)},
      {"wayland on X11", "wayland", false, false, LineKind::X11Window,
       NoWaylandDisplay(LineChoiceVariable)},
      {"unknown on sway", "Wayland", true, true, LineKind::LayerSurface,
       UnknownLineKind(LineChoiceVariable)},
      {"unknown on X11", "layer\n", false, false, LineKind::X11Window,
       UnknownLineKind(LineChoiceVariable)},
  };
  for (const Case& c : cases) {
    const LineChoice choice =
        ChooseLine(c.requested, c.waylandSession, [&] { return c.layerShell; });
    EXPECT_EQ(choice.kind, c.kind) << c.name;
    EXPECT_EQ(choice.note, c.note) << c.name;
  }
}

TEST(LineChoiceTest, AsksTheCompositorOnlyOnAWaylandSessionAndOnlyWhenItMatters) {
  struct Case {
    const char* name;
    std::optional<std::string> requested;
    bool waylandSession;
    int asked;
  };
  const Case cases[] = {
      {"unset on Wayland", std::nullopt, true, 1},
      {"unset on X11", std::nullopt, false, 0},
      {"x11 on Wayland", "x11", true, 0},
      {"wayland on X11", "wayland", false, 0},
  };
  for (const Case& c : cases) {
    // The callback counts its own calls and claims support, so the expected count alone shows
    // whether the compositor was asked.
    int asked = 0;
    (void)ChooseLine(c.requested, c.waylandSession, [&] {
      ++asked;
      return true;
    });
    EXPECT_EQ(asked, c.asked) << c.name;
  }
}

}  // namespace

}  // namespace morvane
