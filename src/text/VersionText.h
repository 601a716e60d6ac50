// The version line, the maker's notice and the help file name.
#pragma once

#include <string>

#include "text/Version.h"

namespace morvane {

// The version pieces; the name the program file was started under plays no
// part, so a renamed copy still announces itself as the product.
inline constexpr char ProductName[] = "Morvane";
inline constexpr char MajorVersion[] = MORVANE_VERSION_MAJOR_TEXT;
inline constexpr char MinorVersion[] = MORVANE_VERSION_MINOR_TEXT;
inline constexpr char FirstSuffix[] = "";
inline constexpr char SecondSuffix[] = "";
inline constexpr char NoticeYear[] = "2006";

// "\"<name>.exe\"  version <major>.<minor><suffix1><suffix2>"
[[nodiscard]] std::string VersionText(const std::string& name, const std::string& major,
                                      const std::string& minor, const std::string& suffix1,
                                      const std::string& suffix2);
// Names firstYear alone, or the range up to NoticeYear when it is another year.
[[nodiscard]] std::string NoticeText(const std::string& firstYear);

// VersionText of the version pieces.
[[nodiscard]] std::string VersionLine();
// "Morvane20.txt": the version pieces run together, then ".txt".
[[nodiscard]] std::string HelpFileName();

}  // namespace morvane
