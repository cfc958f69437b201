/*
 * Builds the LP info window as one label at least 320 wide, kept out of the window list, and shows
 * or hides it by text.
 */
#include "lp/lpinfo.h"

#include <QLabel>
#include <QVBoxLayout>

namespace brumeo {

FormInstance<TLPinfo> LPinfo;

TLPinfo::TLPinfo(QWidget *parent) : Form(parent)
{
    setObjectName(QStringLiteral("LPinfo"));
    setWindowTitle(QStringLiteral("LP info"));
    SetInWindowList(false);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setMinimumWidth(320);
    auto *box = new QVBoxLayout(this);
    box->addWidget(Label1);
}

void TLPinfo::ShowText(const QString &Text)
{
    if (Text.isEmpty()) {
        hide();
        return;
    }
    Label1->setText(Text);
    show();
    // Raising and repainting put the text on screen at once, before control returns to the
    // caller's long work.
    raise();
    repaint();
}

} // namespace brumeo
