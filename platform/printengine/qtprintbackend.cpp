#include "platform/printengine/qtprintbackend.h"

#include "platform/printengine/previewwindow.h"
#include "platform/printengine/printengine.h"
#include "platform/printengine/printerjob.h"
#include "platform/ui/uilanguage.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace brumeo {

QtPrintBackend::~QtPrintBackend()
{
    if (preview_) {
        preview_->onClosed = nullptr;
        preview_->close();
    }
}

void QtPrintBackend::DocumentOpened(PrintEngine &engine, std::shared_ptr<const PrintDocument> doc)
{
    engine_ = &engine;
    doc_ = std::move(doc);
}

void QtPrintBackend::ShowPreview(const QRect &screenRect, bool show)
{
    if (!preview_) {
        preview_ = new PreviewWindow(doc_);
        // Closing the preview ends the document, as the user's last word on it.
        preview_->onClosed = [this] {
            preview_ = nullptr;
            if (engine_ && engine_->IsOpen() && engine_->Document() == doc_)
                engine_->CloseDoc();
        };
    }
    if (screenRect.isValid())
        preview_->setGeometry(screenRect);
    if (show) {
        preview_->show();
        preview_->FitWidth();
        preview_->raise();
        preview_->activateWindow();
    }
}

void QtPrintBackend::Refresh()
{
    if (preview_)
        preview_->Refresh();
}

void QtPrintBackend::Print(bool withSetup)
{
    if (!doc_)
        return;
    // The document asked for is the one printed, whatever the engine holds
    // once the dialog is answered; a dialog over the preview is one of the
    // preview's own, which it outlives.
    const std::shared_ptr<const PrintDocument> doc = doc_;
    PreviewWindow *window = preview_;
    if (!window) {
        PrintOnPrinter(*doc, withSetup, nullptr);
        return;
    }
    window->RunWithOwnDialogs([&] { PrintOnPrinter(*doc, withSetup, window); });
}

void QtPrintBackend::DocumentClosed()
{
    progressWindow_.reset();
    doc_.reset();
    engine_ = nullptr;
    if (preview_) {
        PreviewWindow *window = preview_;
        preview_ = nullptr;
        window->onClosed = nullptr;
        window->close();
    }
}

// With a preview the progress shows in its status bar; a document printed
// without preview gets a small progress window of its own while the bar is
// open.
void QtPrintBackend::ProgressChanged(const ProgressState &state)
{
    if (preview_) {
        preview_->SetProgress(state);
        return;
    }
    if (!state.open) {
        progressWindow_.reset();
        return;
    }
    if (!progressWindow_) {
        progressWindow_ = std::make_unique<QWidget>(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint);
        progressWindow_->setWindowTitle(UiText("Utskrift pågår", "Printing"));
        auto *layout = new QVBoxLayout(progressWindow_.get());
        progressText_ = new QLabel(progressWindow_.get());
        progressBar_ = new QProgressBar(progressWindow_.get());
        progressBar_->setRange(0, 100);
        layout->addWidget(progressText_);
        layout->addWidget(progressBar_);
        progressWindow_->resize(320, progressWindow_->sizeHint().height());
        progressWindow_->show();
    }
    progressText_->setText(state.text);
    progressBar_->setValue(state.percent);
    progressWindow_->repaint();
}

QWidget *QtPrintBackend::ProgressWindow() const
{
    return progressWindow_.get();
}

} // namespace brumeo
