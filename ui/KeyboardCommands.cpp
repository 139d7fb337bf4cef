#include "ui/KeyboardCommands.h"

#include <QAbstractButton>
#include <QAction>
#include <QMainWindow>
#include <QMenuBar>

#include "ui/Actions.h"
#include "ui/Mnemonics.h"
#include "ui/views/Zoom.h"
#include "ui/views/ZoomPanel.h"

namespace quill::ui {

namespace {
QList<QKeySequence> Keys(std::initializer_list<const char*> keys) {
    QList<QKeySequence> list;
    for (const char* k : keys)
        list << QKeySequence::fromString(QString::fromLatin1(k), QKeySequence::PortableText);
    return list;
}
} // namespace

QList<QKeySequence> KeyboardCommands::Standard(QKeySequence::StandardKey key,
                                               const char* fallback) {
    const QList<QKeySequence> keys = QKeySequence::keyBindings(key);
    return keys.isEmpty() ? Keys({fallback}) : keys;
}

KeyboardCommands::KeyboardCommands(Document& doc, QMainWindow& window, Actions& actions,
                                   QAbstractButton& start, ZoomPanel& zoom,
                                   std::function<void()> cancel)
    : QObject(&window), doc_(doc), window_(window) {
    // Shift+Ctrl is the drawing views' text pen, so no entry takes a Shift+Ctrl key (the usual
    // Shift+Ctrl+S of "Save as" among them).
    const std::pair<QAction*, QList<QKeySequence>> entries[] = {
        {actions.newPicture, Standard(QKeySequence::Open, "Ctrl+O")},
        {actions.savePicture, Standard(QKeySequence::Save, "Ctrl+S")},
        {actions.print, Standard(QKeySequence::Print, "Ctrl+P")},
        {actions.exit, Standard(QKeySequence::Quit, "Ctrl+Q")},
        {actions.help, Standard(QKeySequence::HelpContents, "F1")},
        {actions.newText, Keys({"Ctrl+T"})},
        {actions.saveText, Keys({"Ctrl+Alt+S"})},
        {actions.openMovie, Keys({"Ctrl+M"})},
    };
    for (const auto& [entry, keys] : entries)
        entry->setShortcuts(keys);

    startRun = add("StartRunKey", Keys({"Ctrl+Return", "Ctrl+Enter"}), [this, &start] {
        // What the button does, where it can: the Text tab has no Start, and a run blocks it.
        if (start.isEnabled() && start.isVisibleTo(&window_))
            start.click();
    });
    cancelRun = add("CancelRunKey", Keys({"Esc"}), std::move(cancel));
    // Zoom in and out by the zoom slider's page step; Fit, 1x and 2x as the panel's buttons.
    // Ctrl+= is Ctrl++ without Shift on most keyboards.
    zoomIn = add("ZoomInKey", Standard(QKeySequence::ZoomIn, "Ctrl++") + Keys({"Ctrl+="}),
                 [&zoom] { zoom.stepZoom(1); });
    zoomOut = add("ZoomOutKey", Standard(QKeySequence::ZoomOut, "Ctrl+-"),
                  [&zoom] { zoom.stepZoom(-1); });
    zoomFit = add("ZoomFitKey", Keys({"Ctrl+0"}), [&zoom] { zoom.Viewer32Zoom(ZoomSender::Fit); });
    zoomOne = add("ZoomOneKey", Keys({"Ctrl+1"}), [&zoom] { zoom.Viewer32Zoom(ZoomSender::OneX); });
    zoomTwo = add("ZoomTwoKey", Keys({"Ctrl+2"}), [&zoom] { zoom.Viewer32Zoom(ZoomSender::TwoX); });
    // F10 opens the first menu, as on other desktops; Qt's menu bar does Alt and the letters.
    QMenuBar* bar = window_.menuBar();
    openMenu = add("MenuKey", Keys({"F10"}), [bar] {
        for (QAction* title : bar->actions())
            if (title->isVisible() && title->isEnabled()) {
                bar->setActiveAction(title);
                return;
            }
    });

    KeepMenuMnemonics(bar);
    // The titles come again from each language; their letters follow them.
    connect(&doc_, &Document::languageChanged, this, [bar] { AssignMnemonics(bar->actions()); });
    connect(&doc_, &Document::busyChanged, this, &KeyboardCommands::updateEnabled);
    updateEnabled();
}

QAction* KeyboardCommands::add(const char* name, const QList<QKeySequence>& keys,
                               std::function<void()> command) {
    auto* action = new QAction(&window_);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, [command = std::move(command)] { command(); });
    window_.addAction(action);
    return action;
}

void KeyboardCommands::updateEnabled() {
    // Escape belongs to the controls (a list's pop-up, an edit) unless a run blocks the window.
    cancelRun->setEnabled(doc_.busy() && !doc_.backgroundRun());
}

} // namespace quill::ui
