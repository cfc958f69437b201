/*
 * Shows a print engine's document one page at a time in a scrolling view, with toolbar navigation,
 * zoom, PDF saving and printing. PreviewPageView paints a single page through PaintPage at a pixel
 * scale taken from the zoom and the screen's resolution. The window holds the shared document and
 * points the view at a page again through ShowPage whenever the page or the zoom changes. Commands
 * that open dialogs run inside RunWithOwnDialogs, whose counter lets closeEvent put off a close
 * until they return.
 */
#include "platform/printengine/previewwindow.h"

#include "platform/printengine/pagerenderer.h"
#include "platform/printengine/printerjob.h"
#include "platform/ui/application.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/uilanguage.h"

#include <QCloseEvent>
#include <QDialog>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>

#include <algorithm>

namespace brumeo {

// One page at the window's zoom; at zoom 1 a tenth of a millimetre is as
// large as on paper at the screen's resolution.
class PreviewPageView : public QWidget {
public:
    PreviewPageView() { setAutoFillBackground(false); }

    void SetPage(const PrintPage *page, double zoom)
    {
        page_ = page;
        zoom_ = zoom;
        // Worked size: an A4 page 2100 units wide at zoom 1 and 96 dpi gives 2100 × 96 / 254 ≈
        // 793.7, cut to 793 plus one pixel, so 794 pixels.
        const double ppu = PixelsPerUnit();
        const QSize size =
            page ? QSize(int(page->width * ppu) + 1, int(page->height * ppu) + 1) : QSize(1, 1);
        // Resizing only on a change spares the scroll area a new layout when the same page and
        // zoom are set again.
        if (size != this->size())
            resize(size);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        if (page_)
            PaintPage(painter, *page_, PixelsPerUnit());
    }

private:
    // 254 tenths of a millimetre make an inch, so dpi / 254 is pixels per unit; the horizontal
    // resolution serves both axes.
    double PixelsPerUnit() const { return zoom_ * logicalDpiX() / 254.0; }

    const PrintPage *page_ = nullptr;
    double zoom_ = 1.0;
};

PreviewWindow::PreviewWindow(std::shared_ptr<const PrintDocument> doc, QWidget *parent)
    : QMainWindow(parent), doc_(std::move(doc))
{
    // An accepted close deletes the window, which is why closeEvent must hold back a close while
    // its dialogs are still on a command's stack.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(UiText("Förhandsgranskning", "Preview"));

    view_ = new PreviewPageView;
    scroll_ = new QScrollArea(this);
    scroll_->setBackgroundRole(QPalette::Dark);
    scroll_->setAlignment(Qt::AlignHCenter);
    scroll_->setWidget(view_);
    setCentralWidget(scroll_);

    QToolBar *bar = addToolBar(UiText("Förhandsgranskning", "Preview"));
    bar->setMovable(false);
    QStyle *st = style();
    bar->addAction(st->standardIcon(QStyle::SP_MediaSkipBackward),
                   UiText("Första sidan", "First page"), this, [this] { ShowPage(0); });
    bar->addAction(st->standardIcon(QStyle::SP_ArrowLeft),
                   UiText("Föregående sida", "Previous page"), this,
                   [this] { ShowPage(page_ - 1); });
    pageLabel_ = new QLabel(this);
    bar->addWidget(pageLabel_);
    bar->addAction(st->standardIcon(QStyle::SP_ArrowRight), UiText("Nästa sida", "Next page"), this,
                   [this] { ShowPage(page_ + 1); });
    bar->addAction(st->standardIcon(QStyle::SP_MediaSkipForward),
                   UiText("Sista sidan", "Last page"), this, [this] { ShowPage(PageCount() - 1); });
    bar->addSeparator();
    bar->addAction(UiText("Förminska", "Zoom out"), this, [this] { SetZoom(zoom_ / 1.25); });
    bar->addAction(UiText("Förstora", "Zoom in"), this, [this] { SetZoom(zoom_ * 1.25); });
    bar->addAction(UiText("Sidbredd", "Page width"), this, [this] { FitWidth(); });
    bar->addSeparator();
    bar->addAction(st->standardIcon(QStyle::SP_DialogSaveButton),
                   UiText("Spara som PDF", "Save as PDF"), this,
                   Reported([this] { AskAndSavePdf(); }));
    bar->addAction(UiText("Skriv ut", "Print"), this, Reported([this] { AskAndPrint(); }));
    bar->addAction(st->standardIcon(QStyle::SP_DialogCloseButton), UiText("Stäng", "Close"), this,
                   [this] { close(); });

    statusText_ = new QLabel(this);
    progress_ = new QProgressBar(this);
    progress_->setRange(0, 100);
    progress_->setMaximumWidth(200);
    progress_->hide();
    statusBar()->addWidget(statusText_, 1);
    statusBar()->addPermanentWidget(progress_);

    // ShowPage clamps, so PageUp on the first page or PageDown on the last one stays where it is.
    auto *prev = new QShortcut(QKeySequence(Qt::Key_PageUp), this);
    connect(prev, &QShortcut::activated, this, Reported([this] { ShowPage(page_ - 1); }));
    auto *next = new QShortcut(QKeySequence(Qt::Key_PageDown), this);
    connect(next, &QShortcut::activated, this, Reported([this] { ShowPage(page_ + 1); }));

    resize(800, 1000);
    Refresh();
}

PreviewWindow::~PreviewWindow()
{
    // The page view goes before the document whose page it shows.
    delete takeCentralWidget();
    doc_.reset();
    // The printout is over for the user: its memory goes back once the
    // window itself is gone too.
    if (QCoreApplication *app = QCoreApplication::instance())
        QTimer::singleShot(0, app, [] { GiveBackDocumentMemory(); });
}

int PreviewWindow::PageCount() const
{
    return doc_ ? static_cast<int>(doc_->pages.size()) : 0;
}

void PreviewWindow::ShowPage(int page)
{
    const int count = PageCount();
    // With no pages, max(0, -1) is 0, so page_ becomes 0 and the view gets a null page. With 3
    // pages, asking for page 5 shows page index 2.
    page_ = std::clamp(page, 0, std::max(0, count - 1));
    view_->SetPage(count > 0 ? &doc_->pages[page_] : nullptr, zoom_);
    UpdateLabels();
    view_->update();
}

void PreviewWindow::FitWidth()
{
    if (PageCount() == 0)
        return;
    const double pagePixels = doc_->pages[page_].width * logicalDpiX() / 254.0;
    // The room left after a vertical scroll bar and a 4-pixel margin. Example: a viewport 850 wide
    // with a 16-pixel bar leaves 830; a 794-pixel page then gives zoom ≈ 1.045.
    const int room =
        scroll_->viewport()->width() - scroll_->verticalScrollBar()->sizeHint().width() - 4;
    SetZoom(room / pagePixels);
}

void PreviewWindow::SetZoom(double zoom)
{
    // Each zoom step multiplies or divides by 1.25, and the clamp stops it at 0.2 and 5.0.
    zoom_ = std::clamp(zoom, 0.2, 5.0);
    ShowPage(page_);
}

void PreviewWindow::Refresh()
{
    // The page on show may have been the last one; its objects may have
    // grown, and new pages may have come after it.
    ShowPage(page_);
    // Paints at once instead of waiting for the event loop, and only when shown, so a hidden
    // preview costs nothing.
    if (isVisible())
        view_->repaint();
}

void PreviewWindow::SetProgress(const ProgressState &state)
{
    statusText_->setText(state.text);
    progress_->setVisible(state.open);
    progress_->setValue(state.percent);
    if (isVisible())
        statusBar()->repaint();
}

void PreviewWindow::UpdateLabels()
{
    // An empty document reads "Page 0 of 0".
    pageLabel_->setText(UiText(" Sida %1 av %2 ", " Page %1 of %2 ")
                            .arg(PageCount() > 0 ? page_ + 1 : 0)
                            .arg(PageCount()));
}

bool PreviewWindow::SaveAsPdf(const QString &fileName)
{
    try {
        WritePdf(*doc_, fileName);
        return true;
    } catch (const PrintEngineError &e) {
        SystemMessageBox(QString::fromStdString(e.what()), windowTitle(), {ModalResult::Ok},
                         MsgDlgType::Warning);
        return false;
    }
}

void PreviewWindow::AskAndSavePdf()
{
    RunWithOwnDialogs([this] {
        const QString fileName =
            QFileDialog::getSaveFileName(this, UiText("Spara som PDF", "Save as PDF"), QString(),
                                         UiText("PDF-filer (*.pdf)", "PDF files (*.pdf)"));
        if (!fileName.isEmpty())
            SaveAsPdf(fileName.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)
                          ? fileName
                          : fileName + ".pdf");
    });
}

void PreviewWindow::AskAndPrint()
{
    RunWithOwnDialogs([this] {
        try {
            // Printing runs inside the dialog scope, so the warning box below still has a window
            // to belong to.
            PrintOnPrinter(*doc_, true, this);
        } catch (const PrintEngineError &e) {
            SystemMessageBox(QString::fromStdString(e.what()), windowTitle(), {ModalResult::Ok},
                             MsgDlgType::Warning);
        }
    });
}

// Counts a command with dialogs of the window's own while it runs; the last
// one to end carries out a close asked meanwhile.
class PreviewWindow::OwnDialogsScope {
public:
    explicit OwnDialogsScope(PreviewWindow &Window) : window_(Window)
    {
        ++window_.ownDialogCommands_;
    }
    ~OwnDialogsScope()
    {
        // Only the outermost scope to end carries out a waiting close. The flag is cleared first,
        // so this close reaches the accepting branch of closeEvent and is not held back again.
        if (--window_.ownDialogCommands_ == 0 && window_.closeWaiting_) {
            window_.closeWaiting_ = false;
            window_.close();
        }
    }
    OwnDialogsScope(const OwnDialogsScope &) = delete;
    OwnDialogsScope &operator=(const OwnDialogsScope &) = delete;

private:
    PreviewWindow &window_;
};

void PreviewWindow::RunWithOwnDialogs(const std::function<void()> &Work)
{
    // Held as a local object, the scope also ends when Work throws, so the count goes down and any
    // waiting close still happens.
    const OwnDialogsScope scope(*this);
    Work();
}

void PreviewWindow::keyPressEvent(QKeyEvent *event)
{
    // Escape alone, or from the keypad; Escape with any other modifier is left to the main window.
    if (event->key() == Qt::Key_Escape && !(event->modifiers() & ~Qt::KeypadModifier)) {
        close();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void PreviewWindow::closeEvent(QCloseEvent *event)
{
    if (ownDialogCommands_ > 0) {
        // Destroyed now, the window would take the open dialogs with it
        // from under the commands that show them. They are cancelled, the
        // window is hidden at once, as closed for the grower and for the
        // program's end, and it closes once those commands have returned.
        event->ignore();
        closeWaiting_ = true;
        // Rejecting ends each modal loop, so the commands that opened the dialogs can unwind and
        // let the scope count down.
        for (QDialog *dialog : findChildren<QDialog *>())
            if (dialog->isVisible())
                dialog->reject();
        hide();
        return;
    }
    event->accept();
    // closed_ makes onClosed run only once, even when closeEvent is reached again.
    if (!closed_) {
        closed_ = true;
        if (onClosed)
            RunReported(onClosed);
    }
}

} // namespace brumeo
