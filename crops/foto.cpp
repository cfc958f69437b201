#include "crops/foto.h"

#include "core/db/maindatamodule.h"
#include "core/messages.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "crops/rules/picturepath.h"
#include "platform/ui/application.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QListView>
#include <QScrollArea>
#include <QSplitter>
#include <QTreeView>
#include <QVBoxLayout>

namespace brumeo {

TFoto *Foto = nullptr;

namespace {

// The picture formats the program can read, as file masks.
QStringList PictureMasks()
{
    QStringList masks;
    for (const QByteArray &format : QImageReader::supportedImageFormats())
        masks << QStringLiteral("*.") + QString::fromLatin1(format);
    return masks;
}

// A progressive JPEG has a start-of-frame marker of the progressive kind
// (0xFFC2) before its first scan.
bool ProgressiveJpeg(const QString &Filename)
{
    QFile file(Filename);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(1 << 16);
    for (qsizetype i = 2; i + 3 < head.size();) {
        if (static_cast<unsigned char>(head[i]) != 0xFF)
            return false;
        const auto marker = static_cast<unsigned char>(head[i + 1]);
        if (marker == 0xC2)
            return true;
        if (marker == 0xC0 || marker == 0xC1 || marker == 0xDA)
            return false;
        const int length = (static_cast<unsigned char>(head[i + 2]) << 8)
                           | static_cast<unsigned char>(head[i + 3]);
        i += 2 + length;
    }
    return false;
}

QComboBox *OptionList(QWidget *parent, const char *name, std::initializer_list<const char *> items)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    for (const char *item : items)
        box->addItem(QString::fromLatin1(item));
    box->setCurrentIndex(0);
    return box;
}

} // namespace

TFoto::TFoto(QWidget *parent) : Form(parent)
{
    setObjectName(QStringLiteral("Foto"));
    DriveComboBox1 = new QComboBox(this);
    DriveComboBox1->setObjectName(QStringLiteral("DriveComboBox1"));
    for (const QFileInfo &drive : QDir::drives())
        DriveComboBox1->addItem(QDir::toNativeSeparators(drive.absolutePath()));

    dirs_ = new QFileSystemModel(this);
    dirs_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    dirs_->setRootPath(QString());
    DirectoryListBox1 = new QTreeView(this);
    DirectoryListBox1->setObjectName(QStringLiteral("DirectoryListBox1"));
    DirectoryListBox1->setModel(dirs_);
    for (int c = 1; c < dirs_->columnCount(); ++c)
        DirectoryListBox1->hideColumn(c);
    DirectoryListBox1->setHeaderHidden(true);

    files_ = new QFileSystemModel(this);
    files_->setFilter(QDir::Files);
    files_->setNameFilters(PictureMasks());
    files_->setNameFilterDisables(false);
    FileListBox1 = new QListView(this);
    FileListBox1->setObjectName(QStringLiteral("FileListBox1"));
    FileListBox1->setModel(files_);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setWidget(Image1);
    ScrollBox1->setWidgetResizable(false);

    Scale = OptionList(this, "Scale", {"1:1", "1:2", "1:4", "1:8"});
    PixelFormat = OptionList(this, "PixelFormat", {"24 bit", "8 bit"});
    ColorSpace = OptionList(this, "ColorSpace", {"RGB", "Grayscale"});
    Performance = OptionList(this, "Performance", {"Quality", "Speed"});
    ProgressiveDisplay = new QCheckBox(QStringLiteral("Progressive JPEG"), this);
    IncrementalDisplay = new QCheckBox(QStringLiteral("Incremental Display"), this);
    for (QComboBox *box : {Scale, PixelFormat, ColorSpace, Performance})
        connect(box, &QComboBox::currentIndexChanged, this, Reported([this] { ApplyOptions(); }));
    for (QCheckBox *box : {ProgressiveDisplay, IncrementalDisplay})
        connect(box, &QCheckBox::toggled, this, Reported([this] { ApplyOptions(); }));

    connect(dirs_, &QFileSystemModel::directoryLoaded, this,
            Reported([this](const QString &loaded) {
                if (shownFolder_.startsWith(loaded))
                    RevealFolder();
            }));
    connect(DriveComboBox1, &QComboBox::activated, this, Reported([this] {
                ShowFolder(QDir::fromNativeSeparators(DriveComboBox1->currentText()));
            }));
    connect(DirectoryListBox1, &QTreeView::clicked, this,
            Reported([this](const QModelIndex &index) { ShowFolder(dirs_->filePath(index)); }));
    connect(DirectoryListBox1, &QTreeView::activated, this,
            Reported([this](const QModelIndex &index) { ShowFolder(dirs_->filePath(index)); }));
    connect(FileListBox1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            Reported([this](const QModelIndex &index, const QModelIndex &) {
                if (index.isValid())
                    OpenFile(files_->filePath(index));
            }));
    connect(FileListBox1, &QListView::doubleClicked, this,
            Reported([this](const QModelIndex &index) { ChooseFile(files_->filePath(index)); }));
    connect(FileListBox1, &QListView::activated, this,
            Reported([this](const QModelIndex &index) { ChooseFile(files_->filePath(index)); }));

    auto *lists = new QSplitter(Qt::Vertical, this);
    lists->addWidget(DirectoryListBox1);
    lists->addWidget(FileListBox1);
    auto *left = new QVBoxLayout;
    left->addWidget(DriveComboBox1);
    left->addWidget(lists, 1);
    auto *tools = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{Scale, PixelFormat, ColorSpace, Performance,
                                                       ProgressiveDisplay, IncrementalDisplay})
        tools->addWidget(w);
    tools->addStretch();
    auto *right = new QVBoxLayout;
    right->addLayout(tools);
    right->addWidget(ScrollBox1, 1);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(right, 3);
    setTabOrder(DriveComboBox1, DirectoryListBox1);
    setTabOrder(DirectoryListBox1, FileListBox1);
    setTabOrder(FileListBox1, Scale);
    setTabOrder(Scale, PixelFormat);
    setTabOrder(PixelFormat, ColorSpace);
    setTabOrder(ColorSpace, Performance);
    setTabOrder(Performance, ProgressiveDisplay);
    setTabOrder(ProgressiveDisplay, IncrementalDisplay);
    resize(900, 600);
    ApplyLanguage();
    ApplyOptions();
}

void TFoto::ApplyLanguage()
{
    setWindowTitle(ProgramText("Foto", "Photo"));
}

void TFoto::ShowFor(FotoTarget Target)
{
    target_ = Target;
    ApplyLanguage();
    show();
    raise();
    activateWindow();
    FormActivate();
}

void TFoto::FormActivate()
{
    const QString folder = Gnd.BildMapp.str().trimmed();
    if (!folder.isEmpty())
        ShowFolder(folder);
}

void TFoto::ShowFolder(const QString &Folder)
{
    const QString path = QDir::fromNativeSeparators(Folder);
    FileListBox1->setRootIndex(files_->setRootPath(path));
    shownFolder_ = path;
    RevealFolder();
}

void TFoto::RevealFolder()
{
    // The folder list reads the folders on the way as they are opened; each
    // folder read brings the list one step nearer.
    const QModelIndex index = dirs_->index(shownFolder_);
    for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
        DirectoryListBox1->expand(parent);
    DirectoryListBox1->setCurrentIndex(index);
    DirectoryListBox1->scrollTo(index);
}

void TFoto::OpenFile(const QString &Filename)
{
    QImageReader reader(Filename);
    jpeg_ = reader.format() == "jpeg";
    progressive_ = jpeg_ && ProgressiveJpeg(Filename);
    loaded_ = reader.read(); // not a picture: an empty image, no message
    ApplyOptions();
    // The loading has ended: the caption the picker shows after a load.
    setWindowTitle(QStringLiteral("Form1"));
}

void TFoto::ApplyOptions()
{
    for (QComboBox *box : {Scale, PixelFormat, ColorSpace, Performance})
        box->setEnabled(jpeg_);
    ProgressiveDisplay->setEnabled(progressive_);
    QImage image = loaded_;
    if (jpeg_ && !image.isNull()) {
        const int divisor = 1 << Scale->currentIndex();
        const auto mode =
            Performance->currentIndex() == 0 ? Qt::SmoothTransformation : Qt::FastTransformation;
        if (divisor > 1)
            image = image.scaled(image.size() / divisor, Qt::KeepAspectRatio, mode);
        if (ColorSpace->currentIndex() == 1)
            image = image.convertToFormat(QImage::Format_Grayscale8);
        else if (PixelFormat->currentIndex() == 1)
            image = image.convertToFormat(QImage::Format_Indexed8);
    }
    shown_ = image;
    Image1->setPixmap(QPixmap::fromImage(shown_));
    Image1->adjustSize();
}

bool TFoto::ChooseFile(const QString &Filename)
{
    const QString path = PicturePathBelowFolder(Filename, Gnd.BildMapp.str());
    if (path.size() > PicturePathMax) {
        ShowInfo(
            0,
            ProgramText(
                "Bildens sökväg under bildmappen får vara högst 40 tecken lång:\n",
                "The picture's path below the picture folder may be at most 40 characters long:\n")
                + path);
        return false;
    }
    if (MastData) {
        Dataset &target = target_ == FotoTarget::OmgR ? MastData->TbOmgR : MastData->TbOmg;
        if (target.Active() && !target.IsEmpty()) {
            if (target.State() == DatasetState::Browse)
                target.Edit();
            target.FieldByName(QStringLiteral("Bild")).SetAsString(path);
        }
    }
    hide();
    return true;
}

} // namespace brumeo
