// The version message and the help file.
#include "line/LineTimer.h"

#include "text/VersionText.h"
#include "settings/FileAccess.h"
#include "line/BoundSettings.h"

void LineTimer::VersionExecute() {
  std::string message = VersionLine() + "\r\n\r\n" + NoticeText("2006");
  // Settings kept away from the program are hard to find otherwise.
  if (Param->InUserSettingsFolder()) {
    message += "\r\n\r\n設定ファイル: " + Param->GetIniFileName();
  }
  Paused([this, &message] { ShowMessage(message); });
}

void LineTimer::HelpExecute() {
  // The help file lies beside the program file, whatever the program file is
  // called. The line keeps moving while the viewer starts.
  const std::string path = fileaccess::FolderPart(FDesktop.ProgramFilePath()) + HelpFileName();
  if (FDesktop.FileExists(path)) {
    FDesktop.OpenDocument(path);
  } else {
    ShowMessage("\"" + path + "\" is nothing.");
  }
}
