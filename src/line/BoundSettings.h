// The settings object of the running program. Its setters keep the captions
// and check marks of the commands and the tick interval in step with the
// settings the moment they change; loading from the file bypasses them.
#pragma once

#include <string>

#include "time/Rounding.h"
#include "settings/SettingsFile.h"

class BoundSettings : public SettingsFile {
 public:
  BoundSettings(std::string launchTime, std::string programFilePath, std::string userSettingsFolder);

  void SetStart(const std::string& value) override;
  void SetTimer(int32_t value) override;
  void SetHorizontalTrue(Flag value) override;
  void SetVectorTrue(Flag value) override;
  void SetDialogMessageTrue(Flag value) override;
  void SetEndlessTrue(Flag value) override;
  void SetEndlessCounter(int32_t value) override;
  void SetContinueTrue(Flag value) override;
  void SetIconTrue(Flag value) override;

  [[nodiscard]] std::string GetLaunchTime() const { return FLaunchTime; }
  void SetLaunchTime(const std::string& value);
  void UpdateDirectionCaptions(Flag horizontal, Flag vector);
  // Pushes every setting through its setter once, so that captions, check
  // marks and the tick interval show the settings. Leaves the counter at 0.
  void ApplyAll();
  // "タイマー設定 " and the period in days, hours, minutes and seconds, then "(&T)".
  [[nodiscard]] std::string TimerCaption() const;

  // The start in milliseconds; throws ConvertError when it cannot be read.
  [[nodiscard]] Extended StartMSecs() const;
  [[nodiscard]] Extended PeriodMSecs() const;
  // Sets the line window's tick interval from the period and the extent of
  // the current orientation.
  void UpdateTimerInterval();

 private:
  std::string FLaunchTime;
};

// The one settings object of the running program.
extern BoundSettings* Param;
