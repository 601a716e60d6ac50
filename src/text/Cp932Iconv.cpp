// CP932 through iconv. glibc's "SHIFT_JIS" refuses characters that Windows
// writes (NEC and IBM extensions, "～" as U+FF5E), so the converter is "CP932".
#include <iconv.h>

#include <cerrno>
#include <cstddef>
#include <stdexcept>

#include "text/Cp932.h"
#include "text/Texts.h"
#include "text/Utf8.h"

namespace morvane {

namespace {

class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) {
      throw std::runtime_error(texts::error::NoConverter(from, to));
    }
  }
  ~Converter() { iconv_close(cd_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts input; each character that does not convert is replaced by
  // `replacement` and skipped by the length `charLength` gives.
  template <typename CharLength>
  std::string Convert(const std::string& input, const char* replacement, CharLength charLength) {
    std::string output;
    std::size_t at = 0;
    while (at < input.size()) {
      char buffer[4096];
      char* in = const_cast<char*>(input.data() + at);
      std::size_t inLeft = input.size() - at;
      char* out = buffer;
      std::size_t outLeft = sizeof buffer;
      const std::size_t result = iconv(cd_, &in, &inLeft, &out, &outLeft);
      const int error = errno;
      output.append(buffer, static_cast<std::size_t>(out - buffer));
      at = input.size() - inLeft;
      if (result == static_cast<std::size_t>(-1) && error != E2BIG) {
        // EILSEQ, or EINVAL for a character cut off at the end.
        output += replacement;
        at += charLength(input, at);
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
      }
    }
    return output;
  }

 private:
  iconv_t cd_;
};

}  // namespace

std::string Cp932ToUtf8(const std::string& bytes) {
  return Converter("UTF-8", "CP932")
      .Convert(bytes, "\xEF\xBF\xBD",
               [](const std::string& input, std::size_t at) { return Cp932CharLength(input, at); });
}

std::string Utf8ToCp932(const std::string& text) {
  return Converter("CP932", "UTF-8")
      .Convert(text, "?",
               [](const std::string& input, std::size_t at) { return DecodeUtf8(input, at).size; });
}

}  // namespace morvane
