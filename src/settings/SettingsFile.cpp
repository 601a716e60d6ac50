#include "settings/SettingsFile.h"

#include "settings/FileAccess.h"
#include "settings/IniFile.h"
#include "settings/SettingsFileError.h"
#include "settings/SettingsLocation.h"

SettingsFile::SettingsFile(const std::string& programFilePath,
                           const std::function<std::string()>& userSettingsFolder) {
  const SettingsLocation location = LocateSettings(programFilePath, userSettingsFolder);
  iniFileName_ = location.iniFileName;
  section_ = location.section;
  inUserSettingsFolder_ = location.inUserSettingsFolder;
}

Settings SettingsFile::Load() {
  const IniFile ini(iniFileName_);
  const std::string& s = section_;
  const Settings d;
  Settings read;
  read.start = ini.ReadString(s, "Start", d.start);
  read.period = ini.ReadInteger(s, "Timer", d.period);
  read.horizontal = ini.ReadBoolean(s, "HorizontalTrue", d.horizontal);
  read.direction = ini.ReadBoolean(s, "VectorTrue", d.direction);
  read.endMessageOn = ini.ReadBoolean(s, "DialogMessageTrue", d.endMessageOn);
  read.endMessage = ini.ReadString(s, "DialogMessage", d.endMessage);
  read.width = ini.ReadInteger(s, "Width", d.width);
  read.height = ini.ReadInteger(s, "Height", d.height);
  read.top = ini.ReadInteger(s, "Top", d.top);
  read.left = ini.ReadInteger(s, "Left", d.left);
  read.endless = ini.ReadBoolean(s, "EndlessTrue", d.endless);
  read.endlessCount = ini.ReadInteger(s, "EndlessCounter", d.endlessCount);
  read.continueAfterEnd = ini.ReadBoolean(s, "ContinueTrue", d.continueAfterEnd);
  read.color = ini.ReadInteger(s, "Color", d.color);
  read.taskbarButton = ini.ReadBoolean(s, "IconTrue", d.taskbarButton);
  read.monitor = ini.ReadString(s, "Monitor", d.monitor);
  unreadableAtLoad_ = ini.Unreadable();
  inFile_ = read;
  return read;
}

void SettingsFile::Save(const Settings& now) {
  // Its settings were never read, so writing ours would lose them.
  if (unreadableAtLoad_) throw CannotWrite(iniFileName_);
  // The user's settings folder may not exist yet; a failure shows at the write.
  if (inUserSettingsFolder_) fileaccess::CreateFolders(fileaccess::FolderPart(iniFileName_));
  IniFile ini(iniFileName_);
  const std::string& s = section_;
  // A setting this copy left alone keeps what another copy may have saved.
  const auto ours = [&](const char* key, bool changed) { return changed || !ini.HasKey(s, key); };
  const Settings& was = inFile_;
  if (ours("Start", now.start != was.start)) ini.UpdateString(s, "Start", now.start);
  if (ours("Timer", now.period != was.period)) ini.UpdateInteger(s, "Timer", now.period);
  if (ours("HorizontalTrue", now.horizontal != was.horizontal)) {
    ini.UpdateBoolean(s, "HorizontalTrue", now.horizontal);
  }
  if (ours("VectorTrue", now.direction != was.direction)) {
    ini.UpdateBoolean(s, "VectorTrue", now.direction);
  }
  if (ours("DialogMessageTrue", now.endMessageOn != was.endMessageOn)) {
    ini.UpdateBoolean(s, "DialogMessageTrue", now.endMessageOn);
  }
  if (ours("DialogMessage", now.endMessage != was.endMessage)) {
    ini.UpdateString(s, "DialogMessage", now.endMessage);
  }
  if (ours("Width", now.width != was.width)) ini.UpdateInteger(s, "Width", now.width);
  if (ours("Height", now.height != was.height)) ini.UpdateInteger(s, "Height", now.height);
  if (ours("Top", now.top != was.top)) ini.UpdateInteger(s, "Top", now.top);
  if (ours("Left", now.left != was.left)) ini.UpdateInteger(s, "Left", now.left);
  if (ours("EndlessTrue", now.endless != was.endless)) {
    ini.UpdateBoolean(s, "EndlessTrue", now.endless);
  }
  if (ours("EndlessCounter", now.endlessCount != was.endlessCount)) {
    ini.UpdateInteger(s, "EndlessCounter", now.endlessCount);
  }
  if (ours("ContinueTrue", now.continueAfterEnd != was.continueAfterEnd)) {
    ini.UpdateBoolean(s, "ContinueTrue", now.continueAfterEnd);
  }
  if (ours("Color", now.color != was.color)) ini.UpdateInteger(s, "Color", now.color);
  if (ours("IconTrue", now.taskbarButton != was.taskbarButton)) {
    ini.UpdateBoolean(s, "IconTrue", now.taskbarButton);
  }
  // Only a chosen display is written, so that the file of a user who never
  // chose one stays as the program always wrote it.
  if (!now.monitor.empty() && ours("Monitor", now.monitor != was.monitor)) {
    ini.UpdateString(s, "Monitor", now.monitor);
  }
  ini.UpdateFile();
  inFile_ = now;
}
