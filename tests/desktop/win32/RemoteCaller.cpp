// A command line's call in a process of its own, as the program makes it:
// sends the message (argument 2, in hex) to the address (argument 1) and
// writes the delivery and the answer to the file of argument 3. With a
// fourth argument "hang", it follows instead, writes each text it hears a
// line, and after the second line stops taking messages for two seconds.
#include <cstdio>
#include <string>

#include "Win32RemoteChannel.h"

int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) return 2;
  std::string message;
  for (const char* hex = argv[2]; hex[0] != '\0' && hex[1] != '\0'; hex += 2) {
    message += static_cast<char>(std::stoi(std::string(hex, 2), nullptr, 16));
  }
  morvane::Win32RemoteChannel channel;
  if (argc == 5) {
    std::FILE* out = std::fopen(argv[3], "wb");
    if (out == nullptr) return 1;
    int heard = 0;
    const morvane::port::Delivery delivery =
        channel.Follow(argv[1], message, channel.NowMSecs() + 1000, [&](const std::string& text) {
          std::fprintf(out, "%s\n", text.c_str());
          std::fflush(out);
          if (++heard < 3) return true;
          Sleep(2000);
          return false;
        });
    std::fprintf(out, "%d\n", static_cast<int>(delivery));
    std::fclose(out);
    return 0;
  }
  const morvane::port::RemoteAnswer answer =
      channel.Send(argv[1], message, channel.NowMSecs() + 1000);
  std::FILE* out = std::fopen(argv[3], "wb");
  if (out == nullptr) return 1;
  std::fprintf(out, "%d\n", static_cast<int>(answer.delivery));
  std::fwrite(answer.text.data(), 1, answer.text.size(), out);
  std::fclose(out);
  return 0;
}
