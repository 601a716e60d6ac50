// Integer texts as the prompts and the command line read and write them.
#pragma once

#include <cstdint>
#include <string>

namespace morvane {

// Signed decimal, with or without a sign, in the int32 range; otherwise
// throws ParseError texts::error::NotInteger. Strict: an optional "+" or
// "-" and then ASCII digits only (leading zeros allowed); no blanks, no
// hexadecimal, no digit group separators.
[[nodiscard]] int32_t ParseInt32(const std::string& text);
// The same in the int64 range.
[[nodiscard]] int64_t ParseInt64(const std::string& text);
// Non-throwing form: false where ParseInt32 would throw, value then untouched.
[[nodiscard]] bool TryParseInt32(const std::string& text, int32_t& value);

}  // namespace morvane
