#include "ini/TIniter.h"

#include <filesystem>
#include <system_error>

#include "common/Utf8Path.h"
#include "ini/Defaults.h"
#include "ini/EIniFileException.h"
#include "ini/SettingsLocation.h"
#include "ini/TIniFile2.h"

namespace fs = std::filesystem;

TIniter::TIniter(std::string programFilePath, std::string userSettingsFolder)
    : FProgramFilePath(std::move(programFilePath)),
      FUserSettingsFolder(std::move(userSettingsFolder)) {
  TIniter::InitDefaults();
  LoadFromIni();
}

void TIniter::InitDefaults() {
  TOption::InitDefaults();
  const SettingsLocation location = LocateSettings(FProgramFilePath, FUserSettingsFolder);
  FIniFileName = location.iniFileName;
  FSection = location.section;
  FInUserSettingsFolder = location.inUserSettingsFolder;
}

void TIniter::LoadFromIni() {
  const TIniFile2 ini(FIniFileName);
  const std::string& s = FSection;
  TOption::SetStart(ini.ReadString(s, "Start", defaults::Start));
  TOption::SetTimer(ini.ReadInteger(s, "Timer", defaults::Timer));
  TOption::SetHorizontalTrue(ini.ReadBoolean(s, "HorizontalTrue", defaults::HorizontalTrue));
  TOption::SetVectorTrue(ini.ReadBoolean(s, "VectorTrue", defaults::VectorTrue));
  TOption::SetDialogMessageTrue(
      ini.ReadBoolean(s, "DialogMessageTrue", defaults::DialogMessageTrue));
  TOption::SetDialogMessage(ini.ReadString(s, "DialogMessage", defaults::DialogMessage));
  TOption::SetWidth(ini.ReadInteger(s, "Width", defaults::Width));
  TOption::SetHeight(ini.ReadInteger(s, "Height", defaults::Height));
  TOption::SetTop(ini.ReadInteger(s, "Top", defaults::Top));
  TOption::SetLeft(ini.ReadInteger(s, "Left", defaults::Left));
  TOption::SetEndlessTrue(ini.ReadBoolean(s, "EndlessTrue", defaults::EndlessTrue));
  TOption::SetEndlessCounter(ini.ReadInteger(s, "EndlessCounter", defaults::EndlessCounter));
  TOption::SetContinueTrue(ini.ReadBoolean(s, "ContinueTrue", defaults::ContinueTrue));
  TOption::SetColor(ini.ReadInteger(s, "Color", defaults::Color));
  TOption::SetIconTrue(ini.ReadBoolean(s, "IconTrue", defaults::IconTrue));
  FUnreadableAtLoad = ini.Unreadable();
}

void TIniter::SaveToIni() {
  // Its settings were never read, so writing ours would lose them.
  if (FUnreadableAtLoad) throw CannotWrite(FIniFileName);
  // The user's settings folder may not exist yet; a failure shows at the write.
  if (FInUserSettingsFolder) {
    std::error_code ignored;
    fs::create_directories(PathFromUtf8(FIniFileName).parent_path(), ignored);
  }
  TIniFile2 ini(FIniFileName);
  const std::string& s = FSection;
  ini.UpdateString(s, "Start", GetStart());
  ini.UpdateInteger(s, "Timer", GetTimer());
  ini.UpdateBoolean(s, "HorizontalTrue", GetHorizontalTrue());
  ini.UpdateBoolean(s, "VectorTrue", GetVectorTrue());
  ini.UpdateBoolean(s, "DialogMessageTrue", GetDialogMessageTrue());
  ini.UpdateString(s, "DialogMessage", GetDialogMessage());
  ini.UpdateInteger(s, "Width", GetWidth());
  ini.UpdateInteger(s, "Height", GetHeight());
  ini.UpdateInteger(s, "Top", GetTop());
  ini.UpdateInteger(s, "Left", GetLeft());
  ini.UpdateBoolean(s, "EndlessTrue", GetEndlessTrue());
  ini.UpdateInteger(s, "EndlessCounter", GetEndlessCounter());
  ini.UpdateBoolean(s, "ContinueTrue", GetContinueTrue());
  ini.UpdateInteger(s, "Color", GetColor());
  ini.UpdateBoolean(s, "IconTrue", GetIconTrue());
  ini.UpdateFile();
}
