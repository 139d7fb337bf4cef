/*
 * Applies control and text changes to a workspace's panel, together with the core's side effects,
 * and reports what changed by comparing a copy of the panel taken before the change with the panel
 * after it. While ws.Busy is set, a change goes to DeferredPanel instead and is queued in
 * DeferredEdits as a closure. ApplyDeferredEdits later replays that queue on the real panel.
 */
#include "workspace/ApplyControl.h"

#include "raster/Rounding.h"
#include "workspace/DrawingViews.h"

namespace quill {

namespace {

// Sets the member to its own current value through SetControl, so that it is clamped again against
// the panel as it now stands.
void reclamp(Panel& panel, int Panel::*member) {
    const ControlSpec& spec = ControlOf(member);
    SetControl(panel, spec, panel.*member);
}

// Sets the control and the controls that follow it, on one panel.
void setWithDependents(Panel& panel, const ControlSpec& spec, int value) {
    SetControl(panel, spec, value);
    const auto member = spec.member;
    if (member == &Panel::FontSizeBar || member == &Panel::MatchBox) {
        // The row pitch follows the font size, tighter for the Fixed match; the match box
        // refreshes it as a font-size change does.
        const double factor = panel.MatchBox == 2 ? 1.2 : 1.6;
        // FontSizeBar 16 gives 16 × 1.6 = 25.6, which rounds to a row pitch of 26; with MatchBox 2
        // it gives 19.2, which rounds to 19.
        SetControl(panel, ControlOf(&Panel::LineDistBar), int(Round(panel.FontSizeBar * factor)));
    } else if (member == &Panel::FontSizeBar3) {
        reclamp(panel, &Panel::LineDistBar2);
    } else if (member == &Panel::FontSizeBar5) {
        reclamp(panel, &Panel::PenThickBar);
    }
}

// Compares values through GetControl, so a set that is clamped back to the old value reports
// nothing. Setting FontSizeBar from 16 to 20 reports FontSizeBar first, then LineDistBar if its
// value moved.
ChangedControls changes(const Panel& before, const Panel& after, const ControlSpec& first) {
    ChangedControls changed;
    if (GetControl(before, first) != GetControl(after, first))
        changed.push_back(&first);
    for (const ControlSpec& spec : ControlTable())
        if (&spec != &first && GetControl(before, spec) != GetControl(after, spec))
            changed.push_back(&spec);
    return changed;
}

// Each colour swatch is the colour its part of the program works with. The shade colour keeps
// its start value (black) until the user picks one, whatever the swatch shows until then.
void followSwatch(Workspace& ws, const ControlSpec& spec) {
    const auto colour = TColor(ws.panel.*spec.member);
    if (spec.member == &Panel::HTMLShape)
        ws.HTMLTextColor = colour;
    else if (spec.member == &Panel::BackShape)
        ws.BackgroundColor = colour;
    else if (spec.member == &Panel::WorkShape)
        ws.WorkspaceColor = colour;
    else if (spec.member == &Panel::ShadShape)
        ws.ShadeColor = colour;
}

// Swatches and layers follow only on this immediate path; a deferred change gets them when it is
// replayed.
ChangedControls applyNow(Workspace& ws, const ControlSpec& spec, int value) {
    const Panel before = ws.panel;
    setWithDependents(ws.panel, spec, value);
    // A swatch set to the colour it shows is still a pick.
    if (spec.kind == ControlKind::ColourShape)
        followSwatch(ws, spec);
    ChangedControls changed = changes(before, ws.panel, spec);
    if (!changed.empty())
        FollowLayerControl(ws, spec);
    return changed;
}

// Text controls have no clamping and no dependents. Setting the same text again returns false.
bool applyTextNow(Workspace& ws, QString Panel::*member, const QString& text) {
    if (ws.panel.*member == text)
        return false;
    ws.panel.*member = text;
    return true;
}

} // namespace

// The first deferred edit of a run copies ws.panel into DeferredPanel. Later edits build on that
// copy, so the reported changes match what the controls show.
ChangedControls ApplyControl(Workspace& ws, const ControlSpec& spec, int value) {
    if (ws.Busy) {
        if (!ws.DeferredPanel)
            ws.DeferredPanel = ws.panel;
        const Panel before = *ws.DeferredPanel;
        setWithDependents(*ws.DeferredPanel, spec, value);
        // Queues the raw value, not the clamped one, so clamping happens again against the panel
        // it finally lands on. spec is captured by reference, which relies on the row staying
        // alive.
        ws.DeferredEdits.push_back([&spec, value](Workspace& w) { ApplyControl(w, spec, value); });
        return changes(before, *ws.DeferredPanel, spec);
    }
    return applyNow(ws, spec, value);
}

ChangedControls ApplyControlInRun(Workspace& ws, int Panel::*member, int value) {
    return applyNow(ws, ControlOf(member), value);
}

bool ApplyTextInRun(Workspace& ws, QString Panel::*member, const QString& text) {
    return applyTextNow(ws, member, text);
}

// A plain nested scan; the order of either list does not matter.
bool Touches(const ChangedControls& changed, std::initializer_list<int Panel::*> members) {
    for (const ControlSpec* spec : changed)
        for (int Panel::*member : members)
            if (spec->member == member)
                return true;
    return false;
}

// Takes the swatch colour for all four, so the shade colour stops being its start value at the
// first pick on any swatch.
void FollowSwatches(Workspace& ws) {
    for (int Panel::*swatch :
         {&Panel::HTMLShape, &Panel::BackShape, &Panel::WorkShape, &Panel::ShadShape})
        followSwatch(ws, ControlOf(swatch));
}

ChangedControls ApplyControl(Workspace& ws, int Panel::*member, int value) {
    return ApplyControl(ws, ControlOf(member), value);
}

// The same deferral as ApplyControl. A text equal to the deferred one is not queued again.
bool ApplyText(Workspace& ws, QString Panel::*member, const QString& text) {
    if (ws.Busy) {
        if (!ws.DeferredPanel)
            ws.DeferredPanel = ws.panel;
        if ((*ws.DeferredPanel).*member == text)
            return false;
        (*ws.DeferredPanel).*member = text;
        ws.DeferredEdits.push_back([member, text](Workspace& w) { ApplyText(w, member, text); });
        return true;
    }
    return applyTextNow(ws, member, text);
}

// Before the first edit of a run, DeferredPanel is empty, so the workspace's own panel is shown.
const Panel& ShownPanel(const Workspace& ws) {
    return ws.Busy && ws.DeferredPanel ? *ws.DeferredPanel : ws.panel;
}

// The queue is moved out and DeferredPanel is reset before any replay, so each replayed edit
// builds on ws.panel rather than on the stale copy. The report is in pure table order. Two edits
// of one control both replay and the last one wins; a control moved and then moved back reports
// nothing.
ChangedControls ApplyDeferredEdits(Workspace& ws) {
    const Panel before = ws.panel;
    auto edits = std::move(ws.DeferredEdits);
    // A moved-from vector is left valid but unspecified; clearing it makes sure the queue starts
    // empty.
    ws.DeferredEdits.clear();
    ws.DeferredPanel.reset();
    for (const auto& edit : edits)
        edit(ws);
    ChangedControls changed;
    for (const ControlSpec& spec : ControlTable())
        if (GetControl(before, spec) != GetControl(ws.panel, spec))
            changed.push_back(&spec);
    return changed;
}

} // namespace quill
