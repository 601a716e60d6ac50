/*
 * Runs one period tick and acts on its outcome. A running period stops there, and a period that
 * ran out while watched may send a desktop notice. Only a final end goes on to the end message and
 * the window close.
 */
#include "line/LineTick.h"

#include "text/Texts.h"

namespace morvane {

namespace {
// The desktop notification of a period that ran out.
std::string EndNoticeText(const Settings& s) {
  return s.endless ? texts::box::EndlessPeriodOver(s.endlessCount) : s.endMessage;
}
}  // namespace

LineTick::LineTick(port::Desktop& desktop, PeriodModel& model, PeriodTick& tick, TickTimer& timer,
                   LineBoxes& boxes, port::LineWindow& window, const LineState& state,
                   const std::string& title)
    : desktop_(desktop),
      model_(model),
      tick_(tick),
      timer_(timer),
      boxes_(boxes),
      window_(window),
      state_(state),
      title_(title) {}

void LineTick::Run() {
  if (state_.closed) return;
  const PeriodTick::Result result = tick_.Run();
  if (result.outcome == PeriodTick::Outcome::Running) return;
  const Settings& s = model_.Values();
  if (s.endNotice && result.ranOutWhileWatched) desktop_.Notify(title_, EndNoticeText(s));
  if (result.outcome == PeriodTick::Outcome::NextPeriod) return;
  if (s.endMessageOn) {
    // The timer stops before the modal message so that no tick runs under it. If the line closes
    // while the box is open, ShowMessage throws and the Close below is skipped.
    timer_.SetTicking(false);
    boxes_.ShowMessage(s.endMessage);
  }
  window_.Close();
}

}  // namespace morvane
