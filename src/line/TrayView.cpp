#include "line/TrayView.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "line/Color.h"
#include "text/Texts.h"

namespace morvane {

namespace {
// Beyond what any tray shows; a bad answer from a desktop draws no giant.
constexpr int32_t LargestPicture = 256;
// Samples per pixel along each axis, for smooth edges.
constexpr int Subsamples = 4;
// The alpha of the part of the disc already used up.
constexpr uint32_t FaintAlpha = 0x50;
}  // namespace

int32_t PieSteps(int32_t size) {
  return std::max<int32_t>(1, static_cast<int32_t>(std::lround(std::numbers::pi * size)));
}

std::vector<uint32_t> DrawPie(int32_t size, int32_t filled, int32_t steps, uint32_t colorBgr) {
  const uint32_t rgb = ((colorBgr & 0xFF) << 16) | (colorBgr & 0xFF00) | ((colorBgr >> 16) & 0xFF);
  const double radius = size / 2.0;
  const double center = size / 2.0;
  // The angle from twelve o'clock, clockwise, up to which the wedge is solid.
  const double wedge = 2 * std::numbers::pi * filled / steps;
  std::vector<uint32_t> pixels(static_cast<std::size_t>(size) * static_cast<std::size_t>(size), 0);
  for (int32_t y = 0; y < size; ++y) {
    for (int32_t x = 0; x < size; ++x) {
      uint32_t alphaSum = 0;
      for (int sy = 0; sy < Subsamples; ++sy) {
        for (int sx = 0; sx < Subsamples; ++sx) {
          const double dx = x + (sx + 0.5) / Subsamples - center;
          const double dy = y + (sy + 0.5) / Subsamples - center;
          if (dx * dx + dy * dy > radius * radius) continue;
          double angle = std::atan2(dx, -dy);
          if (angle < 0) angle += 2 * std::numbers::pi;
          alphaSum += angle < wedge ? 0xFF : FaintAlpha;
        }
      }
      const uint32_t alpha = alphaSum / (Subsamples * Subsamples);
      if (alpha > 0) {
        pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(size) +
               static_cast<std::size_t>(x)] = (alpha << 24) | rgb;
      }
    }
  }
  return pixels;
}

void TrayView::Show(const Settings& settings, const TimeLeftReading& reading) {
  if (!settings.trayIcon) {
    if (visible_) icon_->SetVisible(false);
    visible_ = false;
    return;
  }
  if (!icon_) icon_ = window_.CreateTrayIcon();
  // No desktop tells when the tray's tooltip can be seen, and keeping it to
  // the second would wake the desktop every second for a text that is seldom
  // read: it follows once a minute. The icon size changes as rarely (another
  // display, another scale), and asking may cost a round trip.
  const int64_t minute = reading.now / 60'000;
  if (!visible_ || minute != toolTipMinute_) {
    size_ = std::clamp<int32_t>(icon_->PictureSize(), 1, LargestPicture);
    toolTipMinute_ = minute;
    std::string text = DescribeTimeLeft(reading).text;
    if (!timerName_.empty()) text = texts::tooltip::OfNamedTimer(timerName_, text);
    if (text != toolTip_ || !visible_) {
      toolTip_ = std::move(text);
      icon_->SetToolTip(toolTip_);
    }
  }
  const int32_t steps = PieSteps(size_);
  // Without a period nothing runs down: the pie stays full.
  const long double left =
      reading.period > 0
          ? 1 - (static_cast<long double>(reading.now) - reading.start) / reading.period
          : 1;
  const long double fraction = std::clamp<long double>(left, 0, 1);
  const Picture picture{size_, static_cast<int32_t>(std::lround(fraction * steps)), steps,
                        ColorToBgr(settings.color)};
  if (picture != drawn_) {
    drawn_ = picture;
    icon_->SetPicture(DrawPie(picture.size, picture.filled, picture.steps, picture.colorBgr),
                      picture.size);
  }
  if (!visible_) icon_->SetVisible(true);
  visible_ = true;
}

}  // namespace morvane
