#pragma once

// A print backend that shows and prints nothing but remembers what the
// engine asked of it, so that tests can read a printout's texts, positions
// and fonts instead of pixels.

#include "platform/printengine/printbackend.h"

#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace brumeo {

class RecordingBackend : public PrintBackend {
public:
    struct PrintRequest {
        bool withSetup = false;
        int pageCount = 0;
    };

    // A text a finished document holds below MinReadableFontSize.
    struct SmallText {
        QString text;
        double size = 0;
        int page = 0; // 0-based
    };
    using SmallTextHandler = std::function<void(const SmallText &)>;
    // Every recorder hands each such text of each of its documents to the
    // handler once the document is done: printed, closed, followed by the
    // next one or left when the recorder ends. None is installed at first.
    static void SetSmallTextHandler(SmallTextHandler handler);
    static const SmallTextHandler &CurrentSmallTextHandler();

    RecordingBackend() = default;
    ~RecordingBackend() override;
    RecordingBackend(const RecordingBackend &) = delete;
    RecordingBackend &operator=(const RecordingBackend &) = delete;

    void DocumentOpened(PrintEngine &engine, std::shared_ptr<const PrintDocument> doc) override;
    void ShowPreview(const QRect &screenRect, bool show) override;
    void Refresh() override;
    void Print(bool withSetup) override;
    void DocumentClosed() override;
    void ProgressChanged(const ProgressState &state) override;

    // The last document opened; it stays readable after it was closed.
    const PrintDocument *Document() const { return doc_.get(); }
    int PageCount() const;
    // Every text object of the document, page by page, in writing order.
    std::vector<const PrintObject *> TextObjects() const;
    // The texts of TextObjects(), as written.
    QStringList Texts() const;
    // The first text object whose text equals text, and its page (0-based).
    const PrintObject *FindText(const QString &text, int *page = nullptr) const;

    int OpenCount() const { return openCount_; }
    int CloseCount() const { return closeCount_; }
    bool PreviewShown() const { return previewShown_; }
    QRect PreviewRect() const { return previewRect_; }
    // Page count of the document at each refresh.
    const std::vector<int> &Refreshes() const { return refreshes_; }
    const std::vector<PrintRequest> &PrintRequests() const { return prints_; }
    // Every progress state reported, in order.
    const std::vector<ProgressState> &Progress() const { return progress_; }

private:
    void CheckSmallTexts();

    std::shared_ptr<const PrintDocument> doc_;
    bool checked_ = false;
    int openCount_ = 0;
    int closeCount_ = 0;
    bool previewShown_ = false;
    QRect previewRect_;
    std::vector<int> refreshes_;
    std::vector<PrintRequest> prints_;
    std::vector<ProgressState> progress_;
};

} // namespace brumeo
