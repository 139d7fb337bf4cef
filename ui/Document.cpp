#include "ui/Document.h"

namespace quill::ui {

Document::Document(QObject* parent) : QObject(parent), runs_(ws_) {
    connect(&runs_, &RunController::finished, this,
            [this](const RunOutcome& outcome, const ChangedControls& changed) {
                emit busyChanged(false);
                if (!changed.empty())
                    emit controlsChanged(changed);
                emit runFinished(outcome);
            });
}

Document::~Document() { runs_.cancelAndWait(); }

ChangedControls Document::setControl(const ControlSpec& spec, int value) {
    ChangedControls changed = ApplyControl(ws_, spec, value);
    if (!changed.empty())
        emit controlsChanged(changed);
    return changed;
}

void Document::setControlQuietly(int Panel::*member, int value) {
    if (ws_.Busy || ws_.panel.*member == value)
        return;
    const ControlSpec& spec = ControlOf(member);
    SetControl(ws_.panel, spec, value);
    emit controlsChanged({&spec});
}

bool Document::setText(QString Panel::*member, const QString& text) {
    const bool changed = ApplyText(ws_, member, text);
    if (changed)
        emit textChanged();
    return changed;
}

bool Document::startRun(RunController::Command command, Progress* progress) {
    if (!runs_.start(std::move(command), progress))
        return false;
    emit busyChanged(true);
    return true;
}

} // namespace quill::ui
