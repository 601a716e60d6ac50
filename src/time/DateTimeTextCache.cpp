/*
 * Caches one text's value. valid_ is cleared before parsing, so a throw leaves no stale entry.
 */
#include "time/DateTimeTextCache.h"

#include "time/MSecs.h"

namespace morvane {

int64_t DateTimeTextCache::MSecs(const std::string& text) {
  if (valid_ && text == text_) return msecs_;
  valid_ = false;
  const int64_t msecs = DateTimeTextToMSecs(text);
  text_ = text;
  msecs_ = msecs;
  valid_ = true;
  return msecs_;
}

}  // namespace morvane
