#include "settings/SettingsFile.h"

#include "settings/FileAccess.h"
#include "settings/IniFile.h"
#include "settings/SettingsFileError.h"
#include "settings/SettingsLocation.h"

namespace morvane {

SettingsFile::SettingsFile(const std::string& programFilePath,
                           const std::function<std::string()>& userSettingsFolder)
    : SettingsFile(LocateSettings(programFilePath, userSettingsFolder)) {}

SettingsFile::SettingsFile(const SettingsLocation& location)
    : iniFileName_(location.iniFileName),
      section_(location.section),
      inUserSettingsFolder_(location.inUserSettingsFolder) {}

namespace {

// The fifteen keys every file has, in the order a new file lists them; the
// type of the setting says how its value is written.
template <typename Visit>
void ForEachKey(Visit visit) {
  visit("Start", &Settings::start);
  visit("Timer", &Settings::period);
  visit("HorizontalTrue", &Settings::horizontal);
  visit("VectorTrue", &Settings::leftOrTopEndStays);
  visit("DialogMessageTrue", &Settings::endMessageOn);
  visit("DialogMessage", &Settings::endMessage);
  visit("Width", &Settings::width);
  visit("Height", &Settings::height);
  visit("Top", &Settings::top);
  visit("Left", &Settings::left);
  visit("EndlessTrue", &Settings::endless);
  visit("EndlessCounter", &Settings::endlessCount);
  visit("ContinueTrue", &Settings::continueAfterEnd);
  visit("Color", &Settings::color);
  visit("IconTrue", &Settings::taskbarButton);
}

// Switches added later, written only once they differ from their defaults,
// so that the file of an earlier version stays as it was.
template <typename Visit>
void ForEachLaterKey(Visit visit) {
  visit("TrayIcon", &Settings::trayIcon);
  visit("ClickThrough", &Settings::clickThrough);
  visit("EndNotice", &Settings::endNotice);
}

std::string Read(const IniFile& ini, const std::string& s, const char* key,
                 const std::string& fallback) {
  return ini.ReadString(s, key, fallback);
}
int32_t Read(const IniFile& ini, const std::string& s, const char* key, int32_t fallback) {
  return ini.ReadInteger(s, key, fallback);
}
bool Read(const IniFile& ini, const std::string& s, const char* key, bool fallback) {
  return ini.ReadBoolean(s, key, fallback);
}

// Whether the file holds the setting: a key that is missing, or that does not
// read as its setting's type, gives the default instead.
bool Holds(const IniFile& ini, const std::string& s, const char* key, const std::string&) {
  return ini.HasKey(s, key);
}
bool Holds(const IniFile& ini, const std::string& s, const char* key, int32_t) {
  return ini.HoldsInteger(s, key);
}
bool Holds(const IniFile& ini, const std::string& s, const char* key, bool) {
  return ini.HoldsInteger(s, key);
}

void Update(IniFile& ini, const std::string& s, const char* key, const std::string& value) {
  ini.UpdateString(s, key, value);
}
void Update(IniFile& ini, const std::string& s, const char* key, int32_t value) {
  ini.UpdateInteger(s, key, value);
}
void Update(IniFile& ini, const std::string& s, const char* key, bool value) {
  ini.UpdateBoolean(s, key, value);
}

}  // namespace

Settings SettingsFile::Load() {
  const IniFile ini(iniFileName_);
  const std::string& s = section_;
  const Settings d;
  Settings read;
  ForEachKey([&](const char* key, auto member) { read.*member = Read(ini, s, key, d.*member); });
  read.display = Read(ini, s, "Monitor", d.display);
  ForEachLaterKey(
      [&](const char* key, auto member) { read.*member = Read(ini, s, key, d.*member); });
  unreadableAtLoad_ = ini.Unreadable();
  inFile_ = read;
  return read;
}

void SettingsFile::Save(const Settings& now) {
  // Its settings were never read, so writing ours would lose them.
  if (unreadableAtLoad_) throw CannotWrite(iniFileName_);
  // The user's settings folder may not exist yet; a failure shows at the write.
  if (inUserSettingsFolder_) CreateFolders(FolderPart(iniFileName_));
  IniFile ini(iniFileName_);
  const std::string& s = section_;
  const Settings& was = inFile_;
  // A setting this copy left alone keeps what another copy may have saved,
  // unless the file does not hold it in a form that reads.
  const auto save = [&](const char* key, auto member) {
    if (now.*member != was.*member || !Holds(ini, s, key, now.*member)) {
      Update(ini, s, key, now.*member);
    }
  };
  ForEachKey(save);
  // Only a chosen display is written, so that the file of a user who never
  // chose one stays as the program always wrote it.
  if (!now.display.empty()) save("Monitor", &Settings::display);
  // So are the later switches: once written, a key follows its setting, even
  // back to the default.
  const Settings d;
  ForEachLaterKey([&](const char* key, auto member) {
    if (now.*member != d.*member || ini.HasKey(s, key)) save(key, member);
  });
  ini.UpdateFile();
  inFile_ = now;
}

}  // namespace morvane
