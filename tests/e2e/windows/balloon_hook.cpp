// A hook module for balloon_witness.exe: loaded by the system into the
// thread that keeps the notification area's icons, it copies the title and
// text that thread gives a balloon tooltip into the shared memory that
// balloon_witness.exe made.
#include <windows.h>
// commctrl.h needs windows.h first.
#include <commctrl.h>

#include "BalloonNotes.h"

namespace {

bool IsBalloon(HWND window) {
  wchar_t className[64] = {};
  GetClassNameW(window, className, 64);
  return lstrcmpiW(className, TOOLTIPS_CLASSW) == 0 &&
         (GetWindowLongW(window, GWL_STYLE) & TTS_BALLOON) != 0;
}

void Copy(wchar_t* to, int size, const wchar_t* from) {
  if (from == nullptr || from == LPSTR_TEXTCALLBACKW || IS_INTRESOURCE(from)) return;
  lstrcpynW(to, from, size);
}

void Note(const CWPSTRUCT& message) {
  HANDLE shared = OpenFileMappingW(FILE_MAP_WRITE, FALSE, balloon_notes::SharedName);
  if (!shared) return;
  auto* notes = static_cast<balloon_notes::Notes*>(
      MapViewOfFile(shared, FILE_MAP_WRITE, 0, 0, sizeof(balloon_notes::Notes)));
  if (notes) {
    if (message.message == TTM_SETTITLEW) {
      Copy(notes->title, 128, reinterpret_cast<const wchar_t*>(message.lParam));
    } else {
      Copy(notes->text, 512, reinterpret_cast<const TTTOOLINFOW*>(message.lParam)->lpszText);
    }
    UnmapViewOfFile(notes);
  }
  CloseHandle(shared);
}

}  // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK
    NoteBalloonHook(int code, WPARAM wParam, LPARAM lParam) {
  const auto* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
  if (code == HC_ACTION && message->lParam != 0 &&
      (message->message == TTM_SETTITLEW || message->message == TTM_ADDTOOLW) &&
      IsBalloon(message->hwnd)) {
    Note(*message);
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}
