// Plants settings in a running program's model: states that only a long run
// reaches, such as a counter at 7, set up in one step.
#pragma once

#include "line/PeriodModel.h"

namespace morvane {

struct PeriodModelTestAccess {
  [[nodiscard]] static Settings& Values(PeriodModel& model) { return model.settings_; }
};

}  // namespace morvane
