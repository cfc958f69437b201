/*
 * Records every backend call of the engine instead of showing or printing anything, and keeps the
 * last document for tests to query. Texts below the readable size are reported through one handler
 * shared by all recorders. Each opened document is scanned at most once: when it is printed,
 * closed, replaced by the next opened document, or when the recorder is destroyed. checked_
 * prevents a second scan, and opening resets it together with the preview, refresh, print and
 * progress records.
 */
#include "platform/printengine/recordingbackend.h"

namespace brumeo {

namespace {

// A function-local static gives one handler for the whole program, created on first use.
RecordingBackend::SmallTextHandler &SmallTexts()
{
    static RecordingBackend::SmallTextHandler handler;
    return handler;
}

} // namespace

void RecordingBackend::SetSmallTextHandler(SmallTextHandler handler)
{
    SmallTexts() = std::move(handler);
}

const RecordingBackend::SmallTextHandler &RecordingBackend::CurrentSmallTextHandler()
{
    return SmallTexts();
}

RecordingBackend::~RecordingBackend()
{
    CheckSmallTexts();
}

void RecordingBackend::CheckSmallTexts()
{
    // While there is no document or no handler, nothing is checked and checked_ stays false, so a
    // handler installed later still sees the document at its next done point.
    if (checked_ || !doc_ || !SmallTexts())
        return;
    checked_ = true;
    for (std::size_t p = 0; p < doc_->pages.size(); ++p)
        for (const PrintObject &obj : doc_->pages[p].objects)
            if (obj.kind == PrintObjectKind::Text && !obj.text.trimmed().isEmpty()
                && obj.Style().font.size < MinReadableFontSize)
                SmallTexts()({obj.text, obj.Style().font.size, static_cast<int>(p)});
}

void RecordingBackend::DocumentOpened(PrintEngine &, std::shared_ptr<const PrintDocument> doc)
{
    CheckSmallTexts();
    doc_ = std::move(doc);
    checked_ = false;
    ++openCount_;
    previewShown_ = false;
    previewRect_ = QRect();
    refreshes_.clear();
    prints_.clear();
    progress_.clear();
}

void RecordingBackend::ShowPreview(const QRect &screenRect, bool show)
{
    previewShown_ = show;
    previewRect_ = screenRect;
}

void RecordingBackend::Refresh()
{
    // Each refresh records the page count the document has at that moment, so tests can see how
    // far the page flow had got.
    refreshes_.push_back(PageCount());
}

void RecordingBackend::Print(bool withSetup)
{
    prints_.push_back(PrintRequest{withSetup, PageCount()});
    CheckSmallTexts();
}

void RecordingBackend::DocumentClosed()
{
    ++closeCount_;
    CheckSmallTexts();
}

void RecordingBackend::ProgressChanged(const ProgressState &state)
{
    progress_.push_back(state);
}

int RecordingBackend::PageCount() const
{
    return doc_ ? static_cast<int>(doc_->pages.size()) : 0;
}

std::vector<const PrintObject *> RecordingBackend::TextObjects() const
{
    std::vector<const PrintObject *> out;
    if (!doc_)
        return out;
    for (const PrintPage &page : doc_->pages)
        for (const PrintObject &obj : page.objects)
            if (obj.kind == PrintObjectKind::Text)
                out.push_back(&obj);
    return out;
}

QStringList RecordingBackend::Texts() const
{
    QStringList out;
    for (const PrintObject *obj : TextObjects())
        out << obj->text;
    return out;
}

const PrintObject *RecordingBackend::FindText(const QString &text, int *page) const
{
    if (!doc_)
        return nullptr;
    for (std::size_t p = 0; p < doc_->pages.size(); ++p) {
        for (const PrintObject &obj : doc_->pages[p].objects) {
            if (obj.kind == PrintObjectKind::Text && obj.text == text) {
                if (page)
                    *page = static_cast<int>(p);
                return &obj;
            }
        }
    }
    return nullptr;
}

} // namespace brumeo
