#pragma once

#include <QtGlobal>

#include <optional>

class ViewController;

// A screen that goes away ends its own spinner from its disappearance, at a time of the transition's making: by then
// the screen coming in (or a reply to it) may have put up a spinner of its own, the one that keeps a second tap out
// while its operation runs. The containers note a mark as a screen starts to leave; while a DismissScope is alive,
// HUD::dismiss() and HUD::dismissWithDelay() leave alone a spinner shown after that mark.
namespace HudMarks {

quint64 spinnerMark();   // changes with every spinner shown

class DismissScope
{
public:
    explicit DismissScope(quint64 mark);
    ~DismissScope();
    DismissScope(const DismissScope &) = delete;
    DismissScope &operator=(const DismissScope &) = delete;

private:
    std::optional<quint64> m_previous;
};

// Notes the mark as the screen starts to leave, before the screen coming in loads; the screen's own start of
// disappearance notes it if nobody did.
void noteLeaving(ViewController *screen);

} // namespace HudMarks
