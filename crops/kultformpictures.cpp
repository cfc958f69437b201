// The crop form's price and picture buttons and its ways to the picture
// chooser: "€" shows or hides the price window of the batch's product, the
// batch's picture field and the batch-row grid's Bild column open the
// chooser for the batch or the batch row.

#include "crops/foto.h"
#include "crops/kultform.h"
#include "crops/kultpris.h"
#include "pictures/fotoform.h"

#include "core/db/maindatamodule.h"
#include "core/planfile/globsettings.h"
#include "platform/ui/application.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>

namespace brumeo {

namespace {

// Opens the picture chooser for the batch's picture on a double click in
// the field, or on Ctrl+Enter from the keyboard.
class ChooserOnDoubleClick : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        bool open = event->type() == QEvent::MouseButtonDblClick;
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            open = (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
                   && key->modifiers().testFlag(Qt::ControlModifier);
        }
        if (!open || !Foto)
            return QObject::eventFilter(watched, event);
        RunReported([] { Foto->ShowFor(FotoTarget::Omg); });
        return true;
    }
};

} // namespace

QWidget *TKultForm::PriceAndPictureButtons(QWidget *Page, int Index)
{
    auto *row = new QWidget(Page);
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    auto *&price = PriceButtons[static_cast<std::size_t>(Index)];
    auto *&picture = PictureButtons[static_cast<std::size_t>(Index)];
    price = new QPushButton(QStringLiteral("€"), row);
    price->setObjectName(Index == 0 ? QStringLiteral("SpeedButton4")
                                    : QStringLiteral("SpeedButton10"));
    texts_.push_back({price, u"Visa priser", u"Show prices", true});
    picture = new QPushButton(row);
    picture->setObjectName(Index == 0 ? QStringLiteral("SpeedButton5")
                                      : QStringLiteral("SpeedButton11"));
    texts_.push_back({picture, u"Bild", u"Picture"});
    texts_.push_back({picture, u"Visa bilder", u"Show photos", true});
    h->addWidget(price);
    h->addWidget(picture);
    // The printout of the batch (page "Omgång") or of the crop's texts
    // (page "Text").
    auto *&print = Index == 0 ? BitBtn1 : BitBtn3;
    print = new QPushButton(row);
    print->setObjectName(Index == 0 ? QStringLiteral("BitBtn1") : QStringLiteral("BitBtn3"));
    texts_.push_back({print, u"Skriv ut", u"Print"});
    if (Index == 0)
        texts_.push_back({print, u"Skriv omgångsdata", u"Print batch data", true});
    else
        texts_.push_back({print, u"Skriv alla texter på kulturen",
                          u"Skriv alla texter på kulturen", true});
    h->addWidget(print);
    h->addStretch();

    connect(price, &QPushButton::clicked, this, Reported([] {
                if (!KultPris)
                    return;
                if (KultPris->isVisible()) {
                    KultPris->hide();
                    return;
                }
                // Prices are stored by other windows while this one is
                // hidden: it shows them as they stand.
                if (Dataset &prices = MastData->TbOmgPris; prices.Active())
                    prices.Refresh();
                KultPris->show();
                KultPris->raise();
            }));
    // A click leaves the focus where it was, so that the row grid's focus
    // chooses the row's picture; Tab still reaches the button.
    picture->setFocusPolicy(Qt::TabFocus);
    connect(picture, &QPushButton::clicked, this, Reported([this] {
                const bool row = RowGridFocused();
                Dataset &shown = row ? MastData->TbOmgR : MastData->TbOmg;
                const QString name = shown.Active() && !shown.IsEmpty()
                                         ? shown.FieldByName(QStringLiteral("Bild")).AsString()
                                         : QString();
                if (TogglePictureViewer(name)) {
                    raise();
                    activateWindow();
                }
            }));
    return row;
}

void TKultForm::ConnectPictureChooser()
{
    for (DbGrid *grid : {DBGrid4, DBGrid7})
        grid->OnEditButtonClick = [](DbGrid &) {
            if (Foto)
                Foto->ShowFor(FotoTarget::OmgR);
        };
    DBEdit29->installEventFilter(new ChooserOnDoubleClick(DBEdit29));
    DBEdit29->OnEnter = [this] {
        ShowStatus(ProgramText("Klicka för att välja bild", "Click to choose a picture"));
    };
    DBEdit29->OnExit = [this] {
        ShowStatus(QString());
        return true;
    };
}

} // namespace brumeo
