/*
 * Reads every setting from the INI file into the TOption base when constructed, and keeps a second
 * copy, FInFile, of the values as they stand in the file. SaveToIni compares the live values with
 * that copy to find what this process changed. It writes those settings and any key the file
 * lacks, then refreshes the copy. A file that could not be read at load makes every later save
 * throw.
 */
#include "ini/TIniter.h"

#include "ini/Defaults.h"
#include "ini/EIniFileException.h"
#include "ini/FileAccess.h"
#include "ini/SettingsLocation.h"
#include "ini/TIniFile2.h"

TIniter::TIniter(std::string programFilePath, std::string userSettingsFolder)
    : FProgramFilePath(std::move(programFilePath)),
      FUserSettingsFolder(std::move(userSettingsFolder)) {
  // The file's name and section must be known before LoadFromIni reads; the qualified name picks
  // this class's version directly.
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
  // Calls qualified with TOption:: skip any setter a derived class overrides, so loading touches
  // only the stored values.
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
  // Recorded for SaveToIni, which refuses to write over a file whose settings it never saw.
  FUnreadableAtLoad = ini.Unreadable();
  // Right after a load the baseline equals the loaded values, so nothing counts as changed yet.
  KeepAsInFile();
}

// A setting added to the options needs a line here as well as in LoadFromIni and SaveToIni, since
// the change test in SaveToIni reads FInFile.
void TIniter::KeepAsInFile() {
  FInFile.SetStart(TOption::GetStart());
  FInFile.SetTimer(TOption::GetTimer());
  FInFile.SetHorizontalTrue(TOption::GetHorizontalTrue());
  FInFile.SetVectorTrue(TOption::GetVectorTrue());
  FInFile.SetDialogMessageTrue(TOption::GetDialogMessageTrue());
  FInFile.SetDialogMessage(TOption::GetDialogMessage());
  FInFile.SetWidth(TOption::GetWidth());
  FInFile.SetHeight(TOption::GetHeight());
  FInFile.SetTop(TOption::GetTop());
  FInFile.SetLeft(TOption::GetLeft());
  FInFile.SetEndlessTrue(TOption::GetEndlessTrue());
  FInFile.SetEndlessCounter(TOption::GetEndlessCounter());
  FInFile.SetContinueTrue(TOption::GetContinueTrue());
  FInFile.SetColor(TOption::GetColor());
  FInFile.SetIconTrue(TOption::GetIconTrue());
}

void TIniter::SaveToIni() {
  // Its settings were never read, so writing ours would lose them.
  if (FUnreadableAtLoad) throw CannotWrite(FIniFileName);
  // The user's settings folder may not exist yet; a failure shows at the write.
  if (FInUserSettingsFolder) fileaccess::CreateFolders(fileaccess::FolderPart(FIniFileName));
  TIniFile2 ini(FIniFileName);
  const std::string& s = FSection;
  // A setting this copy left alone keeps what another copy may have saved.
  const auto ours = [&](const char* key, bool changed) { return changed || !ini.HasKey(s, key); };
  const TOption& was = FInFile;
  // Even when chosen, the Update call writes only if the stored text or number differs.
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
  // Reached only when UpdateFile returned: if it throws, the old baseline stays and the same
  // settings still count as changed at the next save.
  KeepAsInFile();
}
