/*
 * Builds the About box in code: a bold title, a subtitle, a version row, the support text and an
 * OK button, stacked in one vertical layout. The version label is left empty by the constructor
 * and filled in FormShow. The box is kept out of the window list and is not bound to the open
 * plan.
 */
#include "shell/aboutform.h"

#include "core/planfile/planheader.h"
#include "platform/ui/application.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace brumeo {

FormInstance<TAboutForm> AboutForm;

TAboutForm::TAboutForm(QWidget *parent) : Form(parent)
{
    setObjectName(QStringLiteral("AboutForm"));
    setWindowTitle(QStringLiteral("Quorvel"));
    SetInWindowList(false);
    SetPlanBound(false);

    auto *title = new QLabel(QStringLiteral("Brumeo"), this);
    QFont big = title->font();
    // The title takes twice the point size of the label's default font.
    big.setPointSize(big.pointSize() * 2);
    big.setBold(true);
    title->setFont(big);
    auto *subtitle =
        new QLabel(QStringLiteral("Produktionsplanering för växthus och plantskolor"), this);

    auto *versionCaption = new QLabel(QStringLiteral("Version:"), this);
    Version = new QLabel(this);
    Version->setObjectName(QStringLiteral("Version"));
    auto *versionRow = new QHBoxLayout;
    versionRow->addWidget(versionCaption);
    versionRow->addWidget(Version);
    // The stretch keeps the version text next to its caption.
    versionRow->addStretch();

    SupportLabel = new QLabel(QStringLiteral("Vid problem, kontakta\n"
                                             "Brumeo support\n"
                                             "support@brumeo.example\n"
                                             "Vardagar 8-16"),
                              this);
    SupportLabel->setObjectName(QStringLiteral("SupportLabel"));

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    // Enter presses OK, as in every window with one.
    OKButton->setDefault(true);
    // OK only closes the form; the box holds nothing to save.
    connect(OKButton, &QPushButton::clicked, this, Reported([this] { CloseForm(); }));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(subtitle);
    layout->addLayout(versionRow);
    // A 12-pixel gap sets the support text apart from the version row.
    layout->addSpacing(12);
    layout->addWidget(SupportLabel);
    // Aligned right, the button keeps its natural width.
    layout->addWidget(OKButton, 0, Qt::AlignRight);
}

void TAboutForm::FormShow()
{
    // Read each time the box is shown, so the label never keeps an older text.
    Version->setText(QString::fromLatin1(kPlanVersion));
}

} // namespace brumeo
