/*
 * Builds the version line, the notice and the help file name from the header's constant pieces.
 * The formatting of the version and notice lines is left to the texts::box templates.
 */
#include "text/VersionText.h"

#include "text/Texts.h"

namespace morvane {

std::string VersionText(const std::string& name, const std::string& major, const std::string& minor,
                        const std::string& suffix1, const std::string& suffix2) {
  // The version joins major and minor with a dot and then appends both suffixes, empty or not.
  return texts::box::VersionLine(name, major + "." + minor + suffix1 + suffix2);
}

std::string NoticeText(const std::string& firstYear) {
  std::string years = firstYear;
  // A range joined by "-" is named only when the first year differs from NoticeYear.
  if (firstYear != NoticeYear) years += std::string("-") + NoticeYear;
  return texts::box::Notice(years);
}

std::string VersionLine() {
  return VersionText(ProductName, MajorVersion, MinorVersion, FirstSuffix, SecondSuffix);
}

std::string HelpFileName() {
  return std::string(ProductName) + MajorVersion + MinorVersion + FirstSuffix + SecondSuffix +
         ".txt";
}

}  // namespace morvane
