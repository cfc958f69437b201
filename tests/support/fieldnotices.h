#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <vector>

namespace brumeo::test {

// The notices windows show beside a field (platform/ui/fieldnotice.h) while
// the object lives, in order: the window each stood in and its text, kept
// after the notice has gone.
class FieldNoticesShown : public QObject {
public:
    FieldNoticesShown();
    ~FieldNoticesShown() override;

    struct Notice {
        QPointer<QWidget> window;
        QString text;
    };
    const std::vector<Notice> &Shown() const { return shown_; }
    // Whether Window showed a notice of Text.
    bool ShownIn(const QWidget *Window, const QString &Text) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::vector<Notice> shown_;
};

} // namespace brumeo::test
