// The version message and the help file.
#include "line/LineTimer.h"
#include "settings/FileAccess.h"
#include "text/VersionText.h"

void LineTimer::ShowVersion() {
  std::string message = VersionLine() + "\r\n\r\n" + NoticeText("2006");
  // Settings kept away from the program are hard to find otherwise.
  if (settingsFile_.InUserSettingsFolder()) {
    message += "\r\n\r\n設定ファイル: " + settingsFile_.IniFileName();
  }
  Paused([this, &message] { ShowMessage(message); });
}

void LineTimer::OpenHelp() {
  // The help file lies beside the program file, whatever the program file is
  // called. The line keeps moving while the viewer starts.
  const std::string path = fileaccess::FolderPart(desktop_.ProgramFilePath()) + HelpFileName();
  if (desktop_.FileExists(path)) {
    desktop_.OpenDocument(path);
  } else {
    ShowMessage("\"" + path + "\" is nothing.");
  }
}
