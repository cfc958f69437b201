#include "tests/support/mnemonics.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QStackedWidget>
#include <QTabWidget>

#include <algorithm>
#include <vector>

namespace brumeo::test {

namespace {

// The accelerator letter of a caption ("&&" is a plain "&"), lower case;
// a null character when there is none.
QChar Mnemonic(const QString &caption)
{
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&')
            continue;
        if (caption[i + 1] == u'&') {
            ++i;
            continue;
        }
        return caption[i + 1].toLower();
    }
    return QChar();
}

struct Accelerator {
    QChar letter;
    QString caption;
    // The pages of stacked widgets (tab pages among them) the control
    // sits in, outermost first.
    std::vector<const QWidget *> pages;
};

std::vector<const QWidget *> PagesOf(const QWidget &widget, const QWidget &window)
{
    std::vector<const QWidget *> pages;
    for (const QWidget *w = &widget; w && w != &window; w = w->parentWidget())
        if (w->parentWidget() && qobject_cast<const QStackedWidget *>(w->parentWidget()))
            pages.insert(pages.begin(), w);
    return pages;
}

// Whether one list of pages starts with the other: then both controls can
// be shown at once.
bool ShownTogether(const std::vector<const QWidget *> &a, const std::vector<const QWidget *> &b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

} // namespace

QStringList ClashingMnemonics(const QWidget &window)
{
    std::vector<Accelerator> found;
    const auto add = [&](const QString &caption, const QWidget &control) {
        const QChar letter = Mnemonic(caption);
        if (!letter.isNull())
            found.push_back({letter, caption, PagesOf(control, window)});
    };
    for (const QWidget *w : window.findChildren<QWidget *>()) {
        if (w->window() != &window)
            continue;
        if (const auto *button = qobject_cast<const QAbstractButton *>(w))
            add(button->text(), *w);
        else if (const auto *label = qobject_cast<const QLabel *>(w); label && label->buddy())
            add(label->text(), *w);
        else if (const auto *box = qobject_cast<const QGroupBox *>(w))
            add(box->title(), *w);
        else if (const auto *tabs = qobject_cast<const QTabWidget *>(w))
            for (int i = 0; i < tabs->count(); ++i)
                add(tabs->tabText(i), *w);
    }
    QStringList clashes;
    for (std::size_t i = 0; i < found.size(); ++i)
        for (std::size_t j = i + 1; j < found.size(); ++j)
            if (found[i].letter == found[j].letter && ShownTogether(found[i].pages, found[j].pages))
                clashes << QStringLiteral("%1: \"%2\" and \"%3\"")
                               .arg(found[i].letter, found[i].caption, found[j].caption);
    return clashes;
}

} // namespace brumeo::test
