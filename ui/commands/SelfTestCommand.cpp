/*
 * Starts a self-test run of the active mode through the document and shows its report once that
 * run has finished. StartTester checks that the mode has a self-test and that no run is going,
 * then finds or makes the output folder. It prepares the drawing view and starts SelfTestRun with
 * a report that the run fills. A single-shot runFinished connection then builds the message from
 * that report and emits finished.
 */
#include "ui/commands/SelfTestCommand.h"

#include <QDir>
#include <QWidget>
#include <memory>

#include "ui/Report.h"

namespace quill::ui {

SelfTestCommand::SelfTestCommand(Document& doc, Dialogs& dialogs, QWidget* parent,
                                 Progress* progress)
    : QObject(parent), doc_(doc), dialogs_(dialogs), parent_(parent), progress_(progress) {}

bool SelfTestCommand::StartTester(int runs, const QString& folder) {
    // A mode with no self-test (SelfTestModeOf gives nothing), or a busy document, returns false
    // without any message.
    const std::optional<SelfTestMode> mode = SelfTestModeOf(doc_.artMode());
    if (!mode || doc_.busy())
        return false;
    QString error;
    QString target = folder;
    // With no folder given, DefaultSelfTestFolder chooses one and fills `error` when it fails. A
    // given folder is created with all its parents by mkpath.
    if (target.isEmpty())
        target = DefaultSelfTestFolder(&error);
    else if (!QDir().mkpath(target))
        error = QStringLiteral("cannot be made");
    if (!error.isEmpty()) {
        ReportError(dialogs_, parent_, doc_.ws().LangText(kMsgSelfTestNoFolder).arg(target, error));
        return false;
    }
    const int artMode = ArtModeOf(*mode);
    doc_.prepareDrawingView(artMode);
    // The report is shared by the run and the lambda below, so it lives on after this call
    // returns.
    auto report = std::make_shared<SelfTestReport>();
    const bool started = doc_.startRun(SelfTestRun(*mode, target, runs, report), progress_);
    if (!started)
        return false;
    // The connection is made only once the run has started, and SingleShotConnection drops it
    // after the first runFinished, so a later run never shows this report again.
    connect(
        &doc_, &Document::runFinished, this,
        [this, report, target] {
            const Workspace& ws = doc_.ws();
            QStringList lines{
                ws.LangText(kMsgSelfTestFolder).arg(QDir::toNativeSeparators(target))};
            if (!report->error.isEmpty())
                lines << report->error;
            lines << report->failures;
            if (!report->failures.isEmpty())
                lines << ws.LangText(kMsgSelfTestFailures)
                             .arg(report->failures.size())
                             .arg(report->runs)
                             .arg(target);
            // The message is Information only when the run left neither failures nor an error;
            // otherwise it is a Warning.
            dialogs_.message(parent_, ws.LangText(5), lines.join(QLatin1Char('\n')),
                             report->failures.isEmpty() && report->error.isEmpty()
                                 ? MessageKind::Information
                                 : MessageKind::Warning);
            emit finished(*report, target);
        },
        Qt::SingleShotConnection);
    return true;
}

} // namespace quill::ui
