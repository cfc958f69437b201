#include "pictures/fotoform.h"

#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "pictures/core/viewerplacement.h"
#include "platform/ui/application.h"
#include "platform/ui/screenfit.h"

#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace brumeo {

FormInstance<TFotoForm> FotoForm;

TFotoForm::TFotoForm(QWidget *parent) : Form(parent)
{
    setObjectName(QStringLiteral("FotoForm"));
    setWindowTitle(ProgramText("Foto", "Photo"));
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Scale = new QComboBox(this);
    Scale->setObjectName(QStringLiteral("Scale"));
    Scale->addItems({QStringLiteral("1:1"), QStringLiteral("1:2"), QStringLiteral("1:4"),
                     QStringLiteral("1:8")});
    ColorSpace = new QComboBox(this);
    ColorSpace->setObjectName(QStringLiteral("ColorSpace"));
    ColorSpace->addItems({QStringLiteral("RGB"), QStringLiteral("Grayscale")});
    Scale->setEnabled(false);
    ColorSpace->setEnabled(false);
    TakeStoredScale();
    for (QComboBox *box : {Scale, ColorSpace})
        connect(box, &QComboBox::currentIndexChanged, this, Reported([this] { SetJPEGOptions(); }));

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setWidget(Image1);
    ScrollBox1->setWidgetResizable(false);

    auto *top = new QHBoxLayout;
    top->addWidget(Label1, 1);
    top->addWidget(Scale);
    top->addWidget(ColorSpace);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(ScrollBox1, 1);
    setTabOrder(Scale, ColorSpace);
    setTabOrder(ColorSpace, ScrollBox1);
    resize(640, 480);
    ApplyLanguage();
}

void TFotoForm::ApplyLanguage()
{
    Scale->setToolTip(ProgramText("Skala", "Scale"));
    ColorSpace->setToolTip(ProgramText("Färgrymd", "Color space"));
}

void TFotoForm::TakeStoredScale()
{
    Scale->setCurrentIndex(std::clamp(int{Gnd.BildSkala}, 0, 3));
}

void TFotoForm::OpenFile(const QString &Filename)
{
    const QString path = PictureInFolder(Gnd.BildMapp.str(), Filename);
    Label1->clear();
    ClearPicture(); // the previous picture goes first, also when this one fails
    file_ = ReadPictureFile(path);
    if (!file_.image.isNull())
        Label1->setText(path);
    SetJPEGOptions();
    // The loading has ended: the caption the viewer shows after a load.
    setWindowTitle(QStringLiteral("Form1"));
}

void TFotoForm::ClearPicture()
{
    file_ = {};
    Label1->clear();
    SetJPEGOptions();
}

void TFotoForm::SetJPEGOptions()
{
    Scale->setEnabled(file_.jpeg);
    ColorSpace->setEnabled(file_.jpeg);
    shown_ = ShownPicture(
        file_, {.scale = Scale->currentIndex(), .grayscale = ColorSpace->currentIndex() == 1});
    Image1->setPixmap(QPixmap::fromImage(shown_));
    Image1->adjustSize();
    // The scale choice of a JPEG picture is the plan's.
    const int scale = Scale->currentIndex();
    if (file_.jpeg && scale != Gnd.BildSkala) {
        Gnd.BildSkala = static_cast<std::uint8_t>(scale);
        if (!PlanFile.isEmpty())
            WritePlanHeader();
    }
}

void TFotoForm::FormActivate()
{
    TakeStoredScale();
}

bool TFotoForm::FormKeyDown(QKeyEvent &event)
{
    if (event.key() != Qt::Key_Escape)
        return false;
    CloseForm();
    return true;
}

void TFotoForm::FormShow()
{
    ApplyLanguage();
    TakeStoredScale();
    if (const auto placement = StoredViewerPlacement()) {
        move(placement->left, placement->top);
        resize(placement->clientWidth, placement->clientHeight);
        FitOnScreen(*this);
    }
}

void TFotoForm::FormHide()
{
    const QRect frame = frameGeometry();
    StoreViewerPlacement({.top = frame.top(),
                          .left = frame.left(),
                          .height = frame.height(),
                          .clientHeight = height(),
                          .width = frame.width(),
                          .clientWidth = width()});
    if (!GlobIniPath.isEmpty())
        WriteGlobSettings();
}

void FollowInPictureViewer(const QString &Name)
{
    // A viewer not made yet is not shown either.
    TFotoForm *viewer = FotoForm.Made();
    if (!viewer || !viewer->isVisible())
        return;
    if (Name.trimmed().isEmpty())
        viewer->ClearPicture();
    else
        viewer->OpenFile(Name.trimmed());
}

bool TogglePictureViewer(const QString &Name)
{
    if (!FotoForm)
        return false;
    if (FotoForm->isVisible()) {
        FotoForm->hide();
        return false;
    }
    FotoForm->ClearPicture();
    FotoForm->show();
    FollowInPictureViewer(Name);
    return true;
}

} // namespace brumeo
