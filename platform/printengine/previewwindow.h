#pragma once

// The preview window of the print engine: the pages written so far, page
// navigation, zoom, printing and saving as PDF, and a status bar with the
// engine's progress text.

#include "platform/printengine/printbackend.h"
#include "platform/printengine/printdocument.h"

#include <QMainWindow>

#include <functional>
#include <memory>

class QLabel;
class QProgressBar;
class QScrollArea;

namespace brumeo {

class PreviewPageView;

class PreviewWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit PreviewWindow(std::shared_ptr<const PrintDocument> doc, QWidget *parent = nullptr);
    ~PreviewWindow() override;

    // Called when the user prints from the window's tool bar.
    std::function<void()> onPrint;
    // Called once when the window closes.
    std::function<void()> onClosed;

    // Shows the pages written so far and repaints at once.
    void Refresh();
    void SetProgress(const ProgressState &state);

    int CurrentPage() const { return page_; }
    int PageCount() const;
    double Zoom() const { return zoom_; }
    void ShowPage(int page);
    void SetZoom(double zoom);
    // Zooms so that the page fills the window's width.
    void FitWidth();
    // Writes the document as a PDF file; false with a message on failure.
    bool SaveAsPdf(const QString &fileName);

protected:
    void closeEvent(QCloseEvent *event) override;
    // Escape closes the preview as its close button does.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void UpdateLabels();
    void AskAndSavePdf();

    std::shared_ptr<const PrintDocument> doc_;
    int page_ = 0;
    double zoom_ = 1.0;
    bool closed_ = false;
    PreviewPageView *view_ = nullptr;
    QScrollArea *scroll_ = nullptr;
    QLabel *pageLabel_ = nullptr;
    QLabel *statusText_ = nullptr;
    QProgressBar *progress_ = nullptr;
};

} // namespace brumeo
