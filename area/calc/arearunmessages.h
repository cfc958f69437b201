#pragma once

// What an area run has to tell the user about single batches, gathered
// while it runs and shown once at its end: one line per batch and kind of
// fault, never one box per period or per row.

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

namespace brumeo {

class AreaRunMessages {
public:
    // Lines shown in the box; the rest are counted.
    static constexpr int kShownLines = 25;

    // Adds Text unless the same text was added before in this run.
    void Add(const QString &Text);
    bool IsEmpty() const { return lines_.isEmpty(); }
    const QStringList &Lines() const { return lines_; }
    // The text of the box: the first kShownLines lines and, when there are
    // more, how many more.
    QString Text() const;
    // The same text for a box of Total lines of which Lines are the first
    // (at least kShownLines of them, or all), for a run that counts its
    // lines without making each.
    static QString Text(const QStringList &Lines, qsizetype Total);
    // Shows the box when there is anything to show, and starts over.
    void Show();
    // Starts over without showing anything.
    void Clear();

    // Runs Work with the information messages it shows held back, then
    // shows them in one box, each once: a command over many batches or
    // products tells them together, not in a box each. A question (or an
    // error) Work asks first shows what was held until then. Also when
    // Work throws (the exception goes on after the box).
    static void TellTogether(const std::function<void()> &Work);

private:
    QStringList lines_;
    QSet<QString> seen_;
};

} // namespace brumeo
