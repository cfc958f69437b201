#pragma once

// The print backend of the running program: the preview window on screen
// and the system's printers.

#include "platform/printengine/previewwindow.h"
#include "platform/printengine/printbackend.h"

#include <QPointer>

#include <memory>

class QLabel;
class QProgressBar;
class QWidget;

namespace brumeo {

class QtPrintBackend : public PrintBackend {
public:
    QtPrintBackend() = default;
    ~QtPrintBackend() override;

    void DocumentOpened(PrintEngine &engine, std::shared_ptr<const PrintDocument> doc) override;
    void ShowPreview(const QRect &screenRect, bool show) override;
    void Refresh() override;
    void Print(bool withSetup) override;
    void DocumentClosed() override;
    void ProgressChanged(const ProgressState &state) override;

    // The preview of the open document, or null when none is shown.
    PreviewWindow *Preview() const { return preview_; }
    // The progress window of a document printed without preview, or null.
    QWidget *ProgressWindow() const;

private:
    PrintEngine *engine_ = nullptr;
    std::shared_ptr<const PrintDocument> doc_;
    QPointer<PreviewWindow> preview_;
    std::unique_ptr<QWidget> progressWindow_;
    QLabel *progressText_ = nullptr;
    QProgressBar *progressBar_ = nullptr;
};

} // namespace brumeo
