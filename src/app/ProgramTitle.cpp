/*
 * Cuts the file name at its first dot and lowers ASCII capitals after the first character, so
 * "MORVANE.EXE" gives "Morvane".
 */
#include "app/ProgramTitle.h"

#include "settings/FileAccess.h"

namespace morvane {

std::string ProgramTitle(const std::string& programFilePath) {
  std::string name = NamePart(programFilePath);
  name = name.substr(0, name.find('.'));
  for (std::size_t i = 1; i < name.size(); ++i) {
    if (name[i] >= 'A' && name[i] <= 'Z') name[i] = static_cast<char>(name[i] - 'A' + 'a');
  }
  return name;
}

}  // namespace morvane
