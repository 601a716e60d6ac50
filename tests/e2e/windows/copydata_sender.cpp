// Sends each running line's command window a command in the program's own
// form that names another window for the answer, as a careless or hostile
// program may, for the Wine tests: "self" names the command window itself,
// "cross" the first two command windows each other. One JSON line for each
// message: the two windows' titles, whether the call returned within five
// seconds, and what the window answered.
//
//   wine copydata_sender.exe self|cross
#include <windows.h>

#include <string>
#include <vector>

#include "JsonLines.h"

namespace {

std::wstring TitleOf(HWND window) {
  wchar_t title[64] = {};
  GetWindowTextW(window, title, 64);
  return title;
}

void Send(HWND server, HWND answerTo) {
  std::string command = std::string(16, 't') + "--quit";
  COPYDATASTRUCT data{0x4D6F7276, static_cast<DWORD>(command.size()), command.data()};
  DWORD_PTR result = 0;
  const bool returned =
      SendMessageTimeoutW(server, WM_COPYDATA, reinterpret_cast<WPARAM>(answerTo),
                          reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG, 5000, &result) != 0;
  json_lines::Print("{\"server\": " + json_lines::Json(TitleOf(server)) +
                    ", \"answerTo\": " + json_lines::Json(TitleOf(answerTo)) +
                    ", \"returned\": " + (returned ? "true" : "false") +
                    ", \"result\": " + std::to_string(result) + "}\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  std::vector<HWND> servers;
  for (HWND found = nullptr;
       (found = FindWindowExW(HWND_MESSAGE, found, L"MorvaneRemote", nullptr)) != nullptr;) {
    servers.push_back(found);
  }
  const std::string mode = argv[1];
  if (mode == "self") {
    for (const HWND server : servers) Send(server, server);
  } else if (mode == "cross" && servers.size() >= 2) {
    Send(servers[0], servers[1]);
    Send(servers[1], servers[0]);
  } else {
    return 2;
  }
  return 0;
}
