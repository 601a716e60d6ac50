/*
 * Shows one notification-area icon for the line window and keeps its picture, tool tip and
 * visibility in this object, so that Add can register it anew after Explorer restarts. Each
 * Shell_NotifyIconW call starts from Data, which fills in the window and the fixed icon id.
 * Changes made while the icon is hidden are only stored, and reach the shell at the next Add. The
 * constructor and destructor keep the owner's pointer to this object current.
 */
#include "Win32TrayIcon.h"

#include <algorithm>

#include "text/WideText.h"

namespace morvane {

namespace {
// The one icon of the window.
constexpr UINT IconId = 1;

// Copies at most N - 1 characters and always terminates, so a long text is cut instead of
// overrunning the fixed array; e.g. a 200-character tip in the 128-slot szTip keeps its first 127.
template <std::size_t N>
void CopyTruncated(wchar_t (&to)[N], const std::wstring& from) {
  const std::size_t length = std::min(from.size(), N - 1);
  std::copy_n(from.begin(), length, to);
  to[length] = L'\0';
}
}  // namespace

Win32TrayIcon::Win32TrayIcon(HWND window, Win32TrayIcon*& self) : window_(window), self_(self) {
  self_ = this;
}

// Deletes the icon from the tray if it is shown, then clears the owner's pointer so it no longer
// reaches this object.
Win32TrayIcon::~Win32TrayIcon() {
  SetVisible(false);
  self_ = nullptr;
}

int32_t Win32TrayIcon::PictureSize() {
  // The tray's icons are small icons, at the scale of the primary display.
  return GetSystemMetrics(SM_CXSMICON);
}

NOTIFYICONDATAW Win32TrayIcon::Data(UINT flags) const {
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof data;
  data.hWnd = window_;
  data.uID = IconId;
  data.uFlags = flags;
  return data;
}

void Win32TrayIcon::Add() {
  NOTIFYICONDATAW data = Data(NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_SHOWTIP);
  data.uCallbackMessage = WM_TRAY_ICON;
  data.hIcon = icon_.get();
  CopyTruncated(data.szTip, toolTip_);
  // Fails while Explorer is away; TaskbarCreated brings it back.
  if (!Shell_NotifyIconW(NIM_ADD, &data)) return;
  // NIM_SETVERSION needs an icon that exists, so it follows only a successful NIM_ADD.
  data.uVersion = NOTIFYICON_VERSION_4;
  Shell_NotifyIconW(NIM_SETVERSION, &data);
}

void Win32TrayIcon::AddAgain() {
  if (visible_) Add();
}

void Win32TrayIcon::SetVisible(bool visible) {
  // An unchanged state returns early, so repeated calls send no second NIM_ADD or NIM_DELETE.
  if (visible == visible_) return;
  visible_ = visible;
  if (visible) {
    Add();
  } else {
    NOTIFYICONDATAW data = Data(0);
    Shell_NotifyIconW(NIM_DELETE, &data);
  }
}

void Win32TrayIcon::SetPicture(const std::vector<uint32_t>& pixels, int32_t size) {
  BITMAPV5HEADER header{};
  header.bV5Size = sizeof header;
  header.bV5Width = size;
  header.bV5Height = -size;  // top row first
  header.bV5Planes = 1;
  header.bV5BitCount = 32;
  header.bV5Compression = BI_BITFIELDS;
  header.bV5RedMask = 0x00FF0000;
  header.bV5GreenMask = 0x0000FF00;
  header.bV5BlueMask = 0x000000FF;
  header.bV5AlphaMask = 0xFF000000;
  void* bits = nullptr;
  HDC screen = GetDC(nullptr);
  HBITMAP colour = CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS,
                                    &bits, nullptr, 0);
  ReleaseDC(nullptr, screen);
  // On failure the previous icon stays in icon_ and in the tray.
  if (colour == nullptr) return;
  // 0xAARRGGBB in memory order is the DIB's blue, green, red, alpha.
  std::copy(pixels.begin(), pixels.end(), static_cast<uint32_t*>(bits));
  HBITMAP mask = CreateBitmap(size, size, 1, 1, nullptr);  // unused beside the alpha
  // fIcon is TRUE with hotspot 0,0; the shell takes transparency from the colour bitmap's alpha
  // channel.
  ICONINFO info{TRUE, 0, 0, mask, colour};
  HICON icon = CreateIconIndirect(&info);
  // CreateIconIndirect copies both bitmaps, so they are freed here whether or not it succeeded.
  DeleteObject(mask);
  DeleteObject(colour);
  if (icon == nullptr) return;
  icon_.reset(icon);
  // While hidden, the new icon waits in icon_ for the next Add.
  if (!visible_) return;
  NOTIFYICONDATAW data = Data(NIF_ICON);
  data.hIcon = icon_.get();
  Shell_NotifyIconW(NIM_MODIFY, &data);
}

void Win32TrayIcon::SetToolTip(const std::string& text) {
  toolTip_ = Widen(text);
  if (!visible_) return;
  NOTIFYICONDATAW data = Data(NIF_TIP | NIF_SHOWTIP);
  CopyTruncated(data.szTip, toolTip_);
  Shell_NotifyIconW(NIM_MODIFY, &data);
}

void Win32TrayIcon::ShowBalloon(const std::string& title, const std::string& text) {
  if (!visible_) return;
  NOTIFYICONDATAW data = Data(NIF_INFO);
  CopyTruncated(data.szInfoTitle, Widen(title));
  CopyTruncated(data.szInfo, Widen(text));
  data.dwInfoFlags = NIIF_INFO;
  // Records whether the shell accepted the balloon; BalloonGone clears it when the tray reports
  // the balloon went.
  balloonUp_ = Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE;
}

}  // namespace morvane
