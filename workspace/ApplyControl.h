#pragma once
// The one way to change a control, for every front end: the window's widgets, the command line's
// options, the project loader and the self-test. A change is clamped, applies its radio or style
// group and the side effects that belong to the core (the row pitch following the font size, the
// minimums that follow other sliders, the working colours following their swatches, the drawing
// views' layers following their transparency and check boxes), and reports every control whose
// value changed, so that a window updates exactly those widgets.
//
// While a run is going (Busy), the run reads the panel it started with: a change is then made to
// the panel the controls show (ShownPanel) and applied to the workspace when the run has ended
// (ApplyDeferredEdits, called by the run's owner on the window's thread).
#include <initializer_list>
#include <vector>

#include "workspace/Workspace.h"

namespace quill {

// The controls a change altered, the one that was set first, then in table order.
using ChangedControls = std::vector<const ControlSpec*>;
// Whether any of `members` is among the controls changed.
bool Touches(const ChangedControls& changed, std::initializer_list<int Panel::*> members);

ChangedControls ApplyControl(Workspace& ws, const ControlSpec& spec, int value);
ChangedControls ApplyControl(Workspace& ws, int Panel::*member, int value);
// A colour picked on one swatch: every working colour takes its swatch's colour again (the
// shade colour too, which keeps black until the first pick).
void FollowSwatches(Workspace& ws);
// The text controls (QuickEdit, ASCIIText, CharEdit, WordEdit, SignEdit, FirstEdit, LastEdit).
// Returns whether the text changed.
bool ApplyText(Workspace& ws, QString Panel::*member, const QString& text);
// A run's own change of a control or a text (the self-test sets them between its runs): applied
// at once, with the same clamping and side effects, since the run owns the workspace while Busy
// is set, where the calls above would hold the change back until the run ends.
ChangedControls ApplyControlInRun(Workspace& ws, int Panel::*member, int value);
bool ApplyTextInRun(Workspace& ws, QString Panel::*member, const QString& text);

// The panel as the controls show it: the workspace's, or during a run the one with the edits
// made since the run began.
const Panel& ShownPanel(const Workspace& ws);
// Applies the edits made during the run that has just ended; returns the controls they changed.
ChangedControls ApplyDeferredEdits(Workspace& ws);

} // namespace quill
