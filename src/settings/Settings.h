// The settings record: the fifteen settings with their defaults, one virtual
// getter and one virtual setter each. It knows nothing of files or windows;
// SettingsFile adds the file, BoundSettings the side effects on the menu and the timer.
#pragma once

#include <cstdint>
#include <string>

#include "settings/Flag.h"

class Settings {
 public:
  Settings() { Settings::InitDefaults(); }
  virtual ~Settings() = default;
  Settings(const Settings&) = delete;
  Settings& operator=(const Settings&) = delete;

  virtual void InitDefaults();
  virtual void SetStart(const std::string& value) { FStart = value; }
  [[nodiscard]] virtual std::string GetStart() const { return FStart; }
  virtual void SetTimer(int32_t value) { FTimer = value; }
  [[nodiscard]] virtual int32_t GetTimer() const { return FTimer; }
  virtual void SetHorizontalTrue(Flag value) { FHorizontalTrue = value; }
  [[nodiscard]] virtual Flag GetHorizontalTrue() const { return FHorizontalTrue; }
  virtual void SetVectorTrue(Flag value) { FVectorTrue = value; }
  [[nodiscard]] virtual Flag GetVectorTrue() const { return FVectorTrue; }
  virtual void SetDialogMessageTrue(Flag value) { FDialogMessageTrue = value; }
  [[nodiscard]] virtual Flag GetDialogMessageTrue() const { return FDialogMessageTrue; }
  virtual void SetDialogMessage(const std::string& value) { FDialogMessage = value; }
  [[nodiscard]] virtual std::string GetDialogMessage() const { return FDialogMessage; }
  virtual void SetWidth(int32_t value) { FWidth = value; }
  [[nodiscard]] virtual int32_t GetWidth() const { return FWidth; }
  virtual void SetHeight(int32_t value) { FHeight = value; }
  [[nodiscard]] virtual int32_t GetHeight() const { return FHeight; }
  virtual void SetTop(int32_t value) { FTop = value; }
  [[nodiscard]] virtual int32_t GetTop() const { return FTop; }
  virtual void SetLeft(int32_t value) { FLeft = value; }
  [[nodiscard]] virtual int32_t GetLeft() const { return FLeft; }
  virtual void SetEndlessTrue(Flag value) { FEndlessTrue = value; }
  [[nodiscard]] virtual Flag GetEndlessTrue() const { return FEndlessTrue; }
  virtual void SetEndlessCounter(int32_t value) { FEndlessCounter = value; }
  [[nodiscard]] virtual int32_t GetEndlessCounter() const { return FEndlessCounter; }
  virtual void SetContinueTrue(Flag value) { FContinueTrue = value; }
  [[nodiscard]] virtual Flag GetContinueTrue() const { return FContinueTrue; }
  virtual void SetColor(int32_t value) { FColor = value; }
  [[nodiscard]] virtual int32_t GetColor() const { return FColor; }
  virtual void SetIconTrue(Flag value) { FIconTrue = value; }
  [[nodiscard]] virtual Flag GetIconTrue() const { return FIconTrue; }

 private:
  std::string FStart;
  int32_t FTimer = 0;
  Flag FHorizontalTrue = 0;
  Flag FVectorTrue = 0;
  Flag FDialogMessageTrue = 0;
  std::string FDialogMessage;
  int32_t FWidth = 0;
  int32_t FHeight = 0;
  int32_t FTop = 0;
  int32_t FLeft = 0;
  Flag FEndlessTrue = 0;
  int32_t FEndlessCounter = 0;
  Flag FContinueTrue = 0;
  int32_t FColor = 0;
  Flag FIconTrue = 0;
};
