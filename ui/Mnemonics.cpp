/*
 * Picks the underlined access letters of menu captions and keeps them unique. AssignMnemonics
 * first keeps each valid existing mark in entry order and strips the mark from any entry whose
 * letter was already taken. Each unmarked entry then gets the first free candidate letter.
 * KeepMenuMnemonics applies this to the bar titles once and hooks every menu and submenu so that
 * its entries are lettered again each time it opens.
 */
#include "ui/Mnemonics.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSet>

namespace quill::ui {

namespace {

// The index in `caption` of the letter after a single "&", or -1.
qsizetype MarkIndex(const QString& caption) {
    // The bound stops before the last character, so a trailing "&" marks nothing; "&&&x" skips the
    // pair and returns 3.
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&'))
            continue;
        if (caption[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return i + 1;
    }
    return -1;
}

QString WithoutMark(const QString& caption) {
    const qsizetype mark = MarkIndex(caption);
    // mark - 1 is the position of the "&" itself, so only that character is removed.
    return mark < 0 ? caption : QString(caption).remove(mark - 1, 1);
}

// The places a letter could be marked, best first: the first character of each word, then
// every other letter or digit. "&&" pairs are skipped.
QList<qsizetype> Candidates(const QString& caption) {
    QList<qsizetype> starts, others;
    bool inWord = false;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&') && i + 1 < caption.size() &&
            caption[i + 1] == QLatin1Char('&')) {
            ++i;
            inWord = false;
            continue;
        }
        const bool letter = caption[i].isLetterOrNumber();
        // For "Open file", the word starts are 0 and 5, and the other letters follow them.
        if (letter)
            (inWord ? others : starts) << i;
        inWord = letter;
    }
    return starts + others;
}

void Keep(QMenu* menu) {
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu] { AssignMnemonics(menu->actions()); });
    for (QAction* entry : menu->actions())
        if (QMenu* sub = entry->menu())
            Keep(sub);
}

} // namespace

QString PlainCaption(const QString& caption) {
    QString plain;
    plain.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&') && i + 1 < caption.size())
            ++i; // "&&" shows one "&"; "&x" shows "x"
        plain += caption[i];
    }
    return plain;
}

QString LiteralCaption(const QString& text) {
    return QString(text).replace(QLatin1Char('&'), QLatin1String("&&"));
}

QChar MnemonicOf(const QString& caption) {
    const qsizetype mark = MarkIndex(caption);
    // Lower case, so "S" and "s" count as the same letter in the used set.
    return mark < 0 ? QChar() : caption[mark].toLower();
}

void AssignMnemonics(const QList<QAction*>& entries) {
    QList<QAction*> shown;
    for (QAction* a : entries)
        if (a->isVisible() && !a->isSeparator() && !a->text().isEmpty())
            shown << a;
    QSet<QChar> used;
    QList<QAction*> without;
    // A letter already marked stays, unless an entry before it took it.
    for (QAction* a : shown) {
        const QChar letter = MnemonicOf(a->text());
        // A mark on a character that is not a letter or digit, such as "&-", is removed like a
        // duplicate.
        if (!letter.isNull() && letter.isLetterOrNumber() && !used.contains(letter)) {
            used.insert(letter);
            continue;
        }
        if (!letter.isNull())
            a->setText(WithoutMark(a->text()));
        without << a;
    }
    // An entry whose every candidate letter is already used is left with no mark.
    for (QAction* a : without) {
        const QString caption = a->text();
        for (const qsizetype i : Candidates(caption)) {
            const QChar letter = caption[i].toLower();
            if (used.contains(letter))
                continue;
            used.insert(letter);
            a->setText(QString(caption).insert(i, QLatin1Char('&')));
            break;
        }
    }
}

void KeepMenuMnemonics(QMenuBar* bar) {
    AssignMnemonics(bar->actions());
    for (QAction* title : bar->actions())
        if (QMenu* menu = title->menu())
            Keep(menu);
}

} // namespace quill::ui
