// The version message and the help file.
#include "line/Commands.h"
#include "settings/FileAccess.h"
#include "text/Texts.h"
#include "text/VersionText.h"

namespace morvane {

FollowUp InfoCommands::ShowVersion() {
  std::string message = VersionLine() + "\r\n\r\n" + NoticeText("2006");
  // Settings kept away from the program are hard to find otherwise.
  if (c_.settingsFile.InUserSettingsFolder()) {
    message += "\r\n\r\n" + texts::box::SettingsFile(c_.settingsFile.IniFileName());
  }
  c_.pause.Paused([this, &message] { c_.boxes.ShowMessage(message); });
  return FollowUp::Nothing;
}

FollowUp InfoCommands::OpenHelp() {
  // The help file lies beside the program file, whatever the program file is
  // called. The line keeps moving while the viewer starts.
  const std::string path = FolderPart(c_.desktop.ProgramFilePath()) + HelpFileName();
  if (IsFile(path)) {
    c_.desktop.OpenDocument(path);
  } else {
    c_.boxes.ShowMessage(texts::box::NoHelpFile(path));
  }
  return FollowUp::Nothing;
}

}  // namespace morvane
