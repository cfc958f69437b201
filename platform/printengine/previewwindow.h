#pragma once

// The preview window of the print engine: the pages written so far, page
// navigation, zoom, printing and saving as PDF, and a status bar with the
// engine's progress text.
//
// The dialogs the window opens (the file dialog of "Spara som PDF", the
// print dialog, the boxes they raise) are its children and live on the
// stack of the command that opened them, so the window must outlive them:
// a close asked while one is open (its close button reached through the
// accessibility interface, another printout closing this one's document,
// the program's end) cancels them and hides the window at once; the close
// itself is carried out once that command has returned.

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
    // Asks for the printer and prints the document; a warning when no
    // printer takes it.
    void AskAndPrint();
    void AskAndSavePdf();

    // Runs Work, which may open dialogs of this window's own: the window
    // is not closed (nor destroyed) before Work returns. Errors pass
    // through.
    void RunWithOwnDialogs(const std::function<void()> &Work);

protected:
    void closeEvent(QCloseEvent *event) override;
    // Escape closes the preview as its close button does.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void UpdateLabels();
    class OwnDialogsScope;

    std::shared_ptr<const PrintDocument> doc_;
    int page_ = 0;
    double zoom_ = 1.0;
    bool closed_ = false;
    // Commands with dialogs of the window's own running, and whether a
    // close waits for them.
    int ownDialogCommands_ = 0;
    bool closeWaiting_ = false;
    PreviewPageView *view_ = nullptr;
    QScrollArea *scroll_ = nullptr;
    QLabel *pageLabel_ = nullptr;
    QLabel *statusText_ = nullptr;
    QProgressBar *progress_ = nullptr;
};

} // namespace brumeo
