#include "pictures/picturebrowser.h"

#include "platform/ui/application.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QScrollArea>
#include <QSplitter>
#include <QTreeView>
#include <QVBoxLayout>

namespace brumeo {

namespace {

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

PictureBrowser::PictureBrowser(QWidget *parent) : Form(parent)
{
    DriveComboBox1 = new QComboBox(this);
    DriveComboBox1->setObjectName(QStringLiteral("DriveComboBox1"));
    for (const QFileInfo &drive : QDir::drives())
        DriveComboBox1->addItem(QDir::toNativeSeparators(drive.absolutePath()));

    dirs_ = new QFileSystemModel(this);
    dirs_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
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
    ProgressiveDisplay->setObjectName(QStringLiteral("ProgressiveDisplay"));
    IncrementalDisplay = new QCheckBox(QStringLiteral("Incremental Display"), this);
    IncrementalDisplay->setObjectName(QStringLiteral("IncrementalDisplay"));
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
    auto *body = new QHBoxLayout;
    body->addLayout(left, 1);
    body->addLayout(right, 3);
    Outer = new QVBoxLayout(this);
    Outer->addLayout(body, 1);
    setTabOrder(DriveComboBox1, DirectoryListBox1);
    setTabOrder(DirectoryListBox1, FileListBox1);
    setTabOrder(FileListBox1, Scale);
    setTabOrder(Scale, PixelFormat);
    setTabOrder(PixelFormat, ColorSpace);
    setTabOrder(ColorSpace, Performance);
    setTabOrder(Performance, ProgressiveDisplay);
    setTabOrder(ProgressiveDisplay, IncrementalDisplay);
    setTabOrder(IncrementalDisplay, ScrollBox1);
    resize(900, 600);
    ApplyOptions();
}

QString PictureBrowser::FilePath(const QModelIndex &Index) const
{
    return files_->filePath(Index);
}

void PictureBrowser::ShowFolder(const QString &Folder)
{
    const QString path = QDir::fromNativeSeparators(Folder);
    StartLists();
    FileListBox1->setRootIndex(files_->setRootPath(path));
    shownFolder_ = path;
    RevealFolder();
}

void PictureBrowser::showEvent(QShowEvent *event)
{
    StartLists();
    Form::showEvent(event);
}

void PictureBrowser::StartLists()
{
    // Not when the window is made: most runs never show it.
    if (listsStarted_)
        return;
    listsStarted_ = true;
    dirs_->setRootPath(QString());
}

void PictureBrowser::RevealFolder()
{
    // The folder list reads the folders on the way as they are opened; each
    // folder read brings the list one step nearer.
    const QModelIndex index = dirs_->index(shownFolder_);
    for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
        DirectoryListBox1->expand(parent);
    DirectoryListBox1->setCurrentIndex(index);
    DirectoryListBox1->scrollTo(index);
}

void PictureBrowser::OpenFile(const QString &Filename)
{
    file_ = {};
    shownFile_ = Filename;
    ApplyOptions(); // the previous picture goes first, also when this one fails
    file_ = ReadPictureFile(Filename);
    ApplyOptions();
    // The loading has ended: the caption a window shows after a load.
    setWindowTitle(QStringLiteral("Form1"));
}

void PictureBrowser::ApplyOptions()
{
    for (QComboBox *box : {Scale, PixelFormat, ColorSpace, Performance})
        box->setEnabled(file_.jpeg);
    ProgressiveDisplay->setEnabled(file_.progressive);
    shown_ = ShownPicture(file_, {.scale = Scale->currentIndex(),
                                  .grayscale = ColorSpace->currentIndex() == 1,
                                  .eightBit = PixelFormat->currentIndex() == 1,
                                  .speed = Performance->currentIndex() == 1});
    Image1->setPixmap(QPixmap::fromImage(shown_));
    Image1->adjustSize();
}

} // namespace brumeo
