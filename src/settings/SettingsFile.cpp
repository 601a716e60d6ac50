#include "settings/SettingsFile.h"

#include "settings/Defaults.h"
#include "settings/SettingsFileError.h"
#include "settings/FileAccess.h"
#include "settings/SettingsLocation.h"
#include "settings/IniFile.h"

SettingsFile::SettingsFile(std::string programFilePath, std::string userSettingsFolder)
    : FProgramFilePath(std::move(programFilePath)),
      FUserSettingsFolder(std::move(userSettingsFolder)) {
  SettingsFile::InitDefaults();
  LoadFromIni();
}

void SettingsFile::InitDefaults() {
  Settings::InitDefaults();
  const SettingsLocation location = LocateSettings(FProgramFilePath, FUserSettingsFolder);
  FIniFileName = location.iniFileName;
  FSection = location.section;
  FInUserSettingsFolder = location.inUserSettingsFolder;
}

void SettingsFile::LoadFromIni() {
  const IniFile ini(FIniFileName);
  const std::string& s = FSection;
  Settings::SetStart(ini.ReadString(s, "Start", defaults::Start));
  Settings::SetTimer(ini.ReadInteger(s, "Timer", defaults::Timer));
  Settings::SetHorizontalTrue(ini.ReadBoolean(s, "HorizontalTrue", defaults::HorizontalTrue));
  Settings::SetVectorTrue(ini.ReadBoolean(s, "VectorTrue", defaults::VectorTrue));
  Settings::SetDialogMessageTrue(
      ini.ReadBoolean(s, "DialogMessageTrue", defaults::DialogMessageTrue));
  Settings::SetDialogMessage(ini.ReadString(s, "DialogMessage", defaults::DialogMessage));
  Settings::SetWidth(ini.ReadInteger(s, "Width", defaults::Width));
  Settings::SetHeight(ini.ReadInteger(s, "Height", defaults::Height));
  Settings::SetTop(ini.ReadInteger(s, "Top", defaults::Top));
  Settings::SetLeft(ini.ReadInteger(s, "Left", defaults::Left));
  Settings::SetEndlessTrue(ini.ReadBoolean(s, "EndlessTrue", defaults::EndlessTrue));
  Settings::SetEndlessCounter(ini.ReadInteger(s, "EndlessCounter", defaults::EndlessCounter));
  Settings::SetContinueTrue(ini.ReadBoolean(s, "ContinueTrue", defaults::ContinueTrue));
  Settings::SetColor(ini.ReadInteger(s, "Color", defaults::Color));
  Settings::SetIconTrue(ini.ReadBoolean(s, "IconTrue", defaults::IconTrue));
  FUnreadableAtLoad = ini.Unreadable();
  KeepAsInFile();
}

void SettingsFile::KeepAsInFile() {
  FInFile.SetStart(Settings::GetStart());
  FInFile.SetTimer(Settings::GetTimer());
  FInFile.SetHorizontalTrue(Settings::GetHorizontalTrue());
  FInFile.SetVectorTrue(Settings::GetVectorTrue());
  FInFile.SetDialogMessageTrue(Settings::GetDialogMessageTrue());
  FInFile.SetDialogMessage(Settings::GetDialogMessage());
  FInFile.SetWidth(Settings::GetWidth());
  FInFile.SetHeight(Settings::GetHeight());
  FInFile.SetTop(Settings::GetTop());
  FInFile.SetLeft(Settings::GetLeft());
  FInFile.SetEndlessTrue(Settings::GetEndlessTrue());
  FInFile.SetEndlessCounter(Settings::GetEndlessCounter());
  FInFile.SetContinueTrue(Settings::GetContinueTrue());
  FInFile.SetColor(Settings::GetColor());
  FInFile.SetIconTrue(Settings::GetIconTrue());
}

void SettingsFile::SaveToIni() {
  // Its settings were never read, so writing ours would lose them.
  if (FUnreadableAtLoad) throw CannotWrite(FIniFileName);
  // The user's settings folder may not exist yet; a failure shows at the write.
  if (FInUserSettingsFolder) fileaccess::CreateFolders(fileaccess::FolderPart(FIniFileName));
  IniFile ini(FIniFileName);
  const std::string& s = FSection;
  // A setting this copy left alone keeps what another copy may have saved.
  const auto ours = [&](const char* key, bool changed) { return changed || !ini.HasKey(s, key); };
  const Settings& was = FInFile;
  if (ours("Start", GetStart() != was.GetStart())) ini.UpdateString(s, "Start", GetStart());
  if (ours("Timer", GetTimer() != was.GetTimer())) ini.UpdateInteger(s, "Timer", GetTimer());
  if (ours("HorizontalTrue", GetHorizontalTrue() != was.GetHorizontalTrue())) {
    ini.UpdateBoolean(s, "HorizontalTrue", GetHorizontalTrue());
  }
  if (ours("VectorTrue", GetVectorTrue() != was.GetVectorTrue())) {
    ini.UpdateBoolean(s, "VectorTrue", GetVectorTrue());
  }
  if (ours("DialogMessageTrue", GetDialogMessageTrue() != was.GetDialogMessageTrue())) {
    ini.UpdateBoolean(s, "DialogMessageTrue", GetDialogMessageTrue());
  }
  if (ours("DialogMessage", GetDialogMessage() != was.GetDialogMessage())) {
    ini.UpdateString(s, "DialogMessage", GetDialogMessage());
  }
  if (ours("Width", GetWidth() != was.GetWidth())) ini.UpdateInteger(s, "Width", GetWidth());
  if (ours("Height", GetHeight() != was.GetHeight())) ini.UpdateInteger(s, "Height", GetHeight());
  if (ours("Top", GetTop() != was.GetTop())) ini.UpdateInteger(s, "Top", GetTop());
  if (ours("Left", GetLeft() != was.GetLeft())) ini.UpdateInteger(s, "Left", GetLeft());
  if (ours("EndlessTrue", GetEndlessTrue() != was.GetEndlessTrue())) {
    ini.UpdateBoolean(s, "EndlessTrue", GetEndlessTrue());
  }
  if (ours("EndlessCounter", GetEndlessCounter() != was.GetEndlessCounter())) {
    ini.UpdateInteger(s, "EndlessCounter", GetEndlessCounter());
  }
  if (ours("ContinueTrue", GetContinueTrue() != was.GetContinueTrue())) {
    ini.UpdateBoolean(s, "ContinueTrue", GetContinueTrue());
  }
  if (ours("Color", GetColor() != was.GetColor())) ini.UpdateInteger(s, "Color", GetColor());
  if (ours("IconTrue", GetIconTrue() != was.GetIconTrue())) {
    ini.UpdateBoolean(s, "IconTrue", GetIconTrue());
  }
  ini.UpdateFile();
  KeepAsInFile();
}
