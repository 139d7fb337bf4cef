#pragma once
// The hidden "Self test" button: the active tab's mode run many times over random settings on
// the document's run thread, the progress window showing each run. When it ends the window says
// where the files went and which runs failed.
#include <QObject>
#include <QString>

#include "selftest/SelfTest.h"
#include "ui/Dialogs.h"
#include "ui/Document.h"

class QWidget;

namespace quill::ui {

class SelfTestCommand : public QObject {
    Q_OBJECT

  public:
    SelfTestCommand(Document& doc, Dialogs& dialogs, QWidget* parent, Progress* progress);

    // Starts the self-test of the active mode (nothing in the video mode); `folder` empty: the
    // folder Temp beside the working folder, else under the private temporary folder. False when
    // nothing was started (a message says why when something went wrong).
    bool StartTester(int runs = 100, const QString& folder = {});

  signals:
    // The controls hold the last run's settings; the report has been shown.
    void finished(const quill::SelfTestReport& report, const QString& folder);

  private:
    Document& doc_;
    Dialogs& dialogs_;
    QWidget* parent_;
    Progress* progress_;
};

} // namespace quill::ui
