#pragma once
// Dialog answers scripted by a test: each call takes the next answer of its kind and records
// what was asked. A call without a scripted answer fails the test and answers "cancel".
#include <deque>
#include <gtest/gtest.h>

#include "ui/Dialogs.h"

namespace quill::test {

class ScriptedDialogs : public ui::Dialogs {
  public:
    std::deque<ui::FileAnswer> files;
    std::deque<bool> answers;
    std::deque<std::optional<QString>> texts;
    std::deque<std::optional<QColor>> colours;
    std::deque<std::optional<QFont>> fonts;

    std::vector<ui::FileRequest> fileRequests;
    QStringList questions;        // the texts asked
    QStringList messages;         // the texts shown
    QList<ui::MessageKind> kinds; // their icons

    ui::FileAnswer openFile(QWidget*, const ui::FileRequest& r) override { return nextFile(r); }
    ui::FileAnswer saveFile(QWidget*, const ui::FileRequest& r) override { return nextFile(r); }
    bool question(QWidget*, const QString&, const QString& text) override {
        questions << text;
        return take(answers, false, "question", text);
    }
    std::optional<QString> textInput(QWidget*, const QString&, const QString& prompt,
                                     const QString&) override {
        return take(texts, std::optional<QString>{}, "text input", prompt);
    }
    std::optional<QColor> colour(QWidget*, const QColor&, const QString& title) override {
        return take(colours, std::optional<QColor>{}, "colour", title);
    }
    std::optional<QFont> font(QWidget*, const QFont&, const QString& title) override {
        return take(fonts, std::optional<QFont>{}, "font", title);
    }
    void message(QWidget*, const QString&, const QString& text, ui::MessageKind kind) override {
        messages << text;
        kinds << kind;
    }

  private:
    ui::FileAnswer nextFile(const ui::FileRequest& r) {
        fileRequests.push_back(r);
        return take(files, ui::FileAnswer{}, "file", r.title);
    }
    template <typename T>
    T take(std::deque<T>& queue, T fallback, const char* kind, const QString& what) {
        if (queue.empty()) {
            ADD_FAILURE() << "unscripted " << kind << " dialog: " << what.toStdString();
            return fallback;
        }
        // Popped once the answer is copied out (a local copy trips GCC's -Wmaybe-uninitialized
        // on std::optional<QString>).
        struct PopFront {
            std::deque<T>& queue;
            ~PopFront() { queue.pop_front(); }
        } pop{queue};
        return queue.front();
    }
};

} // namespace quill::test
