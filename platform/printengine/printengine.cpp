#include "platform/printengine/printengine.h"

#include <QImageReader>

#include <algorithm>
#include <cmath>

namespace brumeo {

namespace {

// Margins of a fresh document: the portrait page with 15 mm left, 10 mm
// above, 8 mm right and 10 mm below.
constexpr PrintRect kDefaultOutRect{150, 100, 2020, 2870};

bool IsCode(double v)
{
    return v == PosFree || v == PosPrevRight || v == PosLeftMargin || v == PosRightMargin
           || v == PosPrevTop || v == PosPrevBottom;
}

} // namespace

PrintEngine::PrintEngine(std::shared_ptr<PrintBackend> backend) : backend_(std::move(backend))
{}

PrintEngine::~PrintEngine()
{
    if (doc_ && backend_)
        backend_->DocumentClosed();
}

void PrintEngine::SetBackend(std::shared_ptr<PrintBackend> backend)
{
    if (doc_)
        throw PrintEngineError("Print engine: the output cannot change while a document is open.");
    backend_ = std::move(backend);
}

namespace {

PrintBackendFactory &defaultBackend()
{
    static PrintBackendFactory factory;
    return factory;
}

} // namespace

PrintBackendFactory SetDefaultPrintBackend(PrintBackendFactory factory)
{
    PrintBackendFactory previous = std::move(defaultBackend());
    defaultBackend() = std::move(factory);
    return previous;
}

PrintBackend &PrintEngine::Backend()
{
    if (!backend_ && defaultBackend())
        backend_ = defaultBackend()();
    if (!backend_)
        throw PrintEngineError("Print engine: no output is set up.");
    return *backend_;
}

void PrintEngine::RequireOpen(const char *operation) const
{
    if (!doc_)
        throw PrintEngineError(std::string("Print engine: no document is open (") + operation
                               + ").");
}

// ---------------------------------------------------------------- document

void PrintEngine::OpenDoc()
{
    if (doc_)
        throw PrintEngineError("Print engine: a document is already open. "
                               "Close the preview of the previous printout first.");
    PrintBackend &backend = Backend(); // before anything changes: it may refuse
    style_ = PrintStyle{};
    styleSets_.clear();
    orientation_ = PrintOrientation::Portrait;
    paperWidth_ = A4Width;
    paperHeight_ = A4Height;
    defOutRect_ = kDefaultOutRect;
    renderWidth_ = renderHeight_ = 0;
    unitTransformation_ = 1000.0;
    renderMode_ = 0;
    progress_ = ProgressState{};
    lastLook_ = nullptr;
    pictures_.clear();
    pictureEntries_.clear();

    doc_ = std::make_shared<PrintDocument>();
    NewPage();
    backend.DocumentOpened(*this, doc_);
}

void PrintEngine::CloseDoc()
{
    RequireOpen("CloseDoc");
    if (printing_)
        throw PrintEngineError("Print engine: the document is being printed and cannot be closed.");
    doc_.reset();
    lastLook_ = nullptr;
    pictures_.clear();
    pictureEntries_.clear();
    Backend().DocumentClosed();
}

void PrintEngine::PreviewDoc(int x, int y, int x2, int y2, int show)
{
    RequireOpen("PreviewDoc");
    Backend().ShowPreview(QRect(QPoint(x, y), QPoint(x2, y2)), show != 0);
}

void PrintEngine::Preview()
{
    RequireOpen("Preview");
    Backend().ShowPreview(QRect(), true);
}

void PrintEngine::RefreshDoc()
{
    RequireOpen("RefreshDoc");
    Backend().Refresh();
}

void PrintEngine::PrintDoc(bool withSetup)
{
    RequireOpen("PrintDoc");
    PrintBackend &backend = Backend();
    // The print dialog waits for the user: whatever runs meanwhile (another
    // printout started through the accessibility interface) finds the
    // document busy instead of closing it under the printer.
    printing_ = true;
    try {
        backend.Print(withSetup);
    } catch (...) {
        printing_ = false;
        throw;
    }
    printing_ = false;
}

void PrintEngine::PageBreak()
{
    RequireOpen("PageBreak");
    NewPage();
}

PrintPage &PrintEngine::CurrentPage()
{
    return doc_->pages.back();
}

void PrintEngine::ApplyPageSize(PrintPage &page) const
{
    page.orientation = orientation_;
    const bool landscape = orientation_ == PrintOrientation::Landscape;
    page.width = landscape ? paperHeight_ : paperWidth_;
    page.height = landscape ? paperWidth_ : paperHeight_;
}

void PrintEngine::NewPage()
{
    PrintPage page{.objects = std::pmr::vector<PrintObject>(&doc_->memory)};
    ApplyPageSize(page);
    // A page of a printout mostly holds as many objects as the one before:
    // room for them at once, so that the objects are not moved as the page
    // fills.
    if (!doc_->pages.empty())
        page.objects.reserve(doc_->pages.back().objects.size());
    doc_->pages.push_back(std::move(page));
    outRect_ = defOutRect_;
    prev_ = PrintRect{outRect_.left, outRect_.top, outRect_.left, outRect_.top};
}

// -------------------------------------------------------------------- page

void PrintEngine::SetUnitTransformation(double factor)
{
    RequireOpen("SetUnitTransformation");
    // Kept for the record only: the engine always works in tenths of a
    // millimetre, the unit every printout asks for.
    unitTransformation_ = factor;
}

void PrintEngine::SetEngineRenderMode(int mode)
{
    RequireOpen("SetEngineRenderMode");
    renderMode_ = mode;
}

// A new orientation or paper size turns the current page too while nothing
// has been written on it; otherwise it holds from the next page on.
void PrintEngine::PageOrientation(PrintOrientation orientation)
{
    RequireOpen("PageOrientation");
    orientation_ = orientation;
    if (CurrentPage().objects.empty())
        ApplyPageSize(CurrentPage());
}

PrintOrientation PrintEngine::PageOrientation() const
{
    RequireOpen("PageOrientation");
    return orientation_;
}

void PrintEngine::DevOrientation(PrintOrientation orientation)
{
    RequireOpen("DevOrientation");
    doc_->deviceOrientation = orientation;
}

void PrintEngine::PageFormat(int format)
{
    RequireOpen("PageFormat");
    if (format != PageFormatA4)
        throw PrintEngineError("Print engine: unknown page format " + std::to_string(format) + ".");
    paperWidth_ = A4Width;
    paperHeight_ = A4Height;
    if (CurrentPage().objects.empty())
        ApplyPageSize(CurrentPage());
}

void PrintEngine::PageWidth(double width)
{
    RequireOpen("PageWidth");
    (orientation_ == PrintOrientation::Landscape ? paperHeight_ : paperWidth_) = width;
    if (CurrentPage().objects.empty())
        ApplyPageSize(CurrentPage());
}

double PrintEngine::PageWidth() const
{
    RequireOpen("PageWidth");
    return orientation_ == PrintOrientation::Landscape ? paperHeight_ : paperWidth_;
}

void PrintEngine::PageHeight(double height)
{
    RequireOpen("PageHeight");
    (orientation_ == PrintOrientation::Landscape ? paperWidth_ : paperHeight_) = height;
    if (CurrentPage().objects.empty())
        ApplyPageSize(CurrentPage());
}

double PrintEngine::PageHeight() const
{
    RequireOpen("PageHeight");
    return orientation_ == PrintOrientation::Landscape ? paperWidth_ : paperHeight_;
}

double PrintEngine::nLeftMargin() const
{
    RequireOpen("nLeftMargin");
    return outRect_.left;
}
void PrintEngine::nLeftMargin(double v)
{
    RequireOpen("nLeftMargin");
    outRect_.left = v;
}
double PrintEngine::nTopMargin() const
{
    RequireOpen("nTopMargin");
    return outRect_.top;
}
void PrintEngine::nTopMargin(double v)
{
    RequireOpen("nTopMargin");
    outRect_.top = v;
}
double PrintEngine::nRightMargin() const
{
    RequireOpen("nRightMargin");
    return outRect_.right;
}
void PrintEngine::nRightMargin(double v)
{
    RequireOpen("nRightMargin");
    outRect_.right = v;
}
double PrintEngine::nBottomMargin() const
{
    RequireOpen("nBottomMargin");
    return outRect_.bottom;
}
void PrintEngine::nBottomMargin(double v)
{
    RequireOpen("nBottomMargin");
    outRect_.bottom = v;
}

void PrintEngine::SetDefOutRect(double left, double top, double right, double bottom)
{
    RequireOpen("SetDefOutRect");
    defOutRect_ = PrintRect{left, top, right, bottom};
}

void PrintEngine::SetOutRect(double left, double top, double right, double bottom)
{
    RequireOpen("SetOutRect");
    outRect_ = PrintRect{left, top, right, bottom};
}

// ------------------------------------------------------------------ output

// Left and Top: a position code or an absolute position; PosFree, which
// has no content to be worked out from, takes freeValue.
double PrintEngine::ResolveStart(double v, double freeValue) const
{
    if (v == PosFree)
        return freeValue;
    if (v == PosLeftMargin)
        return outRect_.left;
    if (v == PosRightMargin)
        return outRect_.right;
    if (v == PosPrevRight)
        return prev_.right;
    if (v == PosPrevTop)
        return prev_.top;
    if (v == PosPrevBottom)
        return prev_.bottom;
    return v;
}

// Right and Bottom other than PosFree: a position code, a width or height
// (any other negative value) or an absolute position.
double PrintEngine::ResolveEnd(double v, double start) const
{
    if (IsCode(v))
        return ResolveStart(v, start);
    if (v < 0)
        return start - v;
    return v;
}

// A box of a given size shows all of its text: a text that needs more lines
// than the box holds (a word wider than the box is cut into lines too) is
// drawn in a smaller size of its font until it fits. A right-aligned or
// centred text of a cell without a frame keeps a blank's width free in it,
// so that it never runs into the text of the cell before it.
TextBlock PrintEngine::FitText(const QString &text, double width, double height, bool framed,
                               PrintFont &font)
{
    // Never smaller than a reader can read; a text set smaller by its
    // printout is left as it is.
    constexpr double kSmallestSize = MinReadableFontSize;
    const auto layout = [&] {
        const bool keepGap = !framed && style_.alignment != AlignLeft;
        const double gap = keepGap ? measurer_.TextWidth(QStringLiteral(" "), font) : 0.0;
        return measurer_.Layout(text, font, std::max(0.0, width - gap));
    };
    const auto fits = [height](const TextBlock &block) {
        const double lines =
            std::max(1.0, std::floor((height + TextMeasurer::FitTolerance) / block.lineHeight));
        return static_cast<double>(block.LineCount()) <= lines;
    };
    TextBlock block = layout();
    if (fits(block) || font.size <= kSmallestSize)
        return block;
    // A report repeats the same too large texts in boxes of the same size (a
    // unit in every row): each is fitted once.
    const FitKey key{text, font, width, height, !framed && style_.alignment != AlignLeft};
    const auto known = fitted_.constFind(key);
    if (known != fitted_.constEnd()) {
        font.size = known->fontSize;
        return known->block;
    }
    while (!fits(block) && font.size > kSmallestSize) {
        font.size = std::max(kSmallestSize, font.size * 0.92);
        block = layout();
    }
    if (fitted_.size() >= 1000) // texts that vary, such as numbers
        fitted_.clear();
    fitted_.insert(key, FittedText{block, font.size});
    return block;
}

PrintEngine::TextPlacement PrintEngine::LayoutText(double left, double top, double right,
                                                   double bottom, const QString &text, bool framed)
{
    TextPlacement out;
    const PrintFont &font = style_.font;
    out.fontSize = font.size;
    const double insetX = framed ? BoxInsetX : 0.0;
    const double insetY = framed ? BoxInsetY : 0.0;
    const double l = ResolveStart(left, outRect_.left);
    const double t = ResolveStart(top, prev_.bottom);
    double r;
    if (right != PosFree && bottom != PosFree) {
        r = ResolveEnd(right, l);
        const double height = ResolveEnd(bottom, t) - t - 2 * insetY;
        PrintFont fitted = font;
        out.block = FitText(text, r - l - 2 * insetX, height, framed, fitted);
        out.fontSize = fitted.size;
    } else if (right != PosFree) {
        r = ResolveEnd(right, l);
        const double room = r - l - 2 * insetX;
        out.block = measurer_.Layout(text, font, room > 0 ? room : 0);
    } else {
        // Free width: as wide as the text, wrapped at the right margin.
        out.block = measurer_.Layout(text, font, 0);
        const double room = outRect_.right - l - 2 * insetX;
        if (room > 0 && out.block.width > room + TextMeasurer::FitTolerance)
            out.block = measurer_.Layout(text, font, room);
        r = l + out.block.width + 2 * insetX;
    }
    const double b = bottom == PosFree ? t + out.block.height + 2 * insetY : ResolveEnd(bottom, t);
    out.rect = PrintRect{l, t, r, b};
    return out;
}

// The look of the open document equal to the given one, added when new.
// Neighbouring objects mostly share their look, so the last one is tried
// first.
const PrintLook *PrintEngine::Look(const PrintStyle &style, double lineHeight)
{
    const auto same = [&](const PrintLook &look) {
        return look.lineHeight == lineHeight && look.style == style;
    };
    if (lastLook_ && same(*lastLook_))
        return lastLook_;
    const auto found = std::find_if(doc_->looks.begin(), doc_->looks.end(), same);
    if (found != doc_->looks.end())
        return lastLook_ = &*found;
    doc_->looks.push_back(PrintLook{style, lineHeight});
    return lastLook_ = &doc_->looks.back();
}

void PrintEngine::AddText(double left, double top, double right, double bottom, const QString &text,
                          bool framed)
{
    TextPlacement placed = LayoutText(left, top, right, bottom, text, framed);
    PrintObject obj;
    obj.kind = PrintObjectKind::Text;
    obj.text = text;
    obj.framed = framed;
    obj.rect = placed.rect;
    if (placed.fontSize == style_.font.size) {
        obj.look = Look(style_, placed.block.lineHeight);
    } else {
        PrintStyle smaller = style_;
        smaller.font.size = placed.fontSize;
        obj.look = Look(smaller, placed.block.lineHeight);
    }
    // A text laid out as one line as it stands is its own line.
    QStringList &lines = placed.block.lines;
    if (!placed.block.asWritten && (lines.size() != 1 || lines.front() != text)) {
        doc_->wrappedLines.push_back(std::move(lines));
        obj.wrapped = &doc_->wrappedLines.back();
    }
    AddObject(std::move(obj), true);
}

// An object that would reach below the bottom margin goes to the top of a
// new page, unless it already stands at the top of a page and would not
// fit on any.
void PrintEngine::AddObject(PrintObject obj, bool mayFlow)
{
    if (mayFlow && obj.rect.bottom > outRect_.bottom && obj.rect.top > defOutRect_.top) {
        NewPage();
        const double dy = outRect_.top - obj.rect.top;
        obj.rect.top += dy;
        obj.rect.bottom += dy;
    }
    prev_ =
        PrintRect{std::min(obj.rect.left, obj.rect.right), std::min(obj.rect.top, obj.rect.bottom),
                  std::max(obj.rect.left, obj.rect.right), std::max(obj.rect.top, obj.rect.bottom)};
    CurrentPage().objects.push_back(std::move(obj));
}

void PrintEngine::Print(double left, double top, const QString &text)
{
    RequireOpen("Print");
    AddText(left, top, PosFree, PosFree, text, false);
}

void PrintEngine::Write(double left, double top, double right, double bottom, const QString &text)
{
    RequireOpen("Write");
    AddText(left, top, right, bottom, text, false);
}

void PrintEngine::WriteBox(double left, double top, double right, double bottom,
                           const QString &text)
{
    RequireOpen("WriteBox");
    AddText(left, top, right, bottom, text, true);
}

void PrintEngine::Line(double left, double top, double right, double bottom)
{
    RequireOpen("Line");
    PrintObject obj;
    obj.kind = PrintObjectKind::Line;
    obj.look = Look(style_, 0);
    const double l = ResolveStart(left, outRect_.left);
    const double t = ResolveStart(top, prev_.bottom);
    obj.rect = PrintRect{l, t, right == PosFree ? l : ResolveEnd(right, l),
                         bottom == PosFree ? t : ResolveEnd(bottom, t)};
    AddObject(std::move(obj), false);
}

// The picture as the open document holds it, once however often it is shown.
const QImage *PrintEngine::PictureEntry(const QImage &picture)
{
    const qint64 key = picture.cacheKey();
    const auto found = pictureEntries_.constFind(key);
    if (found != pictureEntries_.constEnd())
        return *found;
    doc_->pictures.push_back(picture);
    const QImage *entry = &doc_->pictures.back();
    pictureEntries_.insert(key, entry);
    return entry;
}

const QImage *PrintEngine::LoadPicture(const QString &fileName)
{
    const auto found = pictures_.constFind(fileName);
    if (found != pictures_.constEnd())
        return *found;
    QImageReader reader(fileName);
    // Null when missing or unreadable: nothing is drawn.
    const QImage *entry = PictureEntry(reader.read());
    pictures_.insert(fileName, entry);
    return entry;
}

void PrintEngine::Picture(double left, double top, double right, double bottom,
                          const QString &fileName)
{
    RequireOpen("Picture");
    PlacePicture(left, top, right, bottom, *LoadPicture(fileName), fileName);
}

void PrintEngine::Picture(double left, double top, double right, double bottom,
                          const QImage &picture, const QString &name)
{
    RequireOpen("Picture");
    PlacePicture(left, top, right, bottom, picture, name);
}

void PrintEngine::PlacePicture(double left, double top, double right, double bottom,
                               const QImage &picture, const QString &name)
{
    PrintObject obj;
    obj.kind = PrintObjectKind::Picture;
    obj.text = name;
    obj.look = Look(style_, 0);
    obj.picture = PictureEntry(picture);

    // Natural size from the picture's own resolution (96 dpi when it has none).
    double natW = 0, natH = 0;
    if (!picture.isNull()) {
        const double dpmX = picture.dotsPerMeterX() > 0 ? picture.dotsPerMeterX() : 3780.0;
        const double dpmY = picture.dotsPerMeterY() > 0 ? picture.dotsPerMeterY() : 3780.0;
        natW = picture.width() / dpmX * 10000.0;
        natH = picture.height() / dpmY * 10000.0;
    }
    const double l = ResolveStart(left, outRect_.left);
    const double t = ResolveStart(top, prev_.bottom);
    const bool freeW = right == PosFree;
    const bool freeH = bottom == PosFree;
    double r = freeW ? 0 : ResolveEnd(right, l);
    double b = freeH ? 0 : ResolveEnd(bottom, t);
    if (freeW && freeH) {
        r = l + natW;
        b = t + natH;
    } else if (freeH) {
        b = t + (natW > 0 ? (r - l) * natH / natW : 0);
    } else if (freeW) {
        r = l + (natH > 0 ? (b - t) * natW / natH : 0);
    }
    obj.rect = PrintRect{l, t, r, b};
    AddObject(std::move(obj), true);
}

// --------------------------------------------------------------- measuring

void PrintEngine::RenderPrint(double left, double top, const QString &text)
{
    RequireOpen("RenderPrint");
    const TextPlacement placed = LayoutText(left, top, PosFree, PosFree, text, false);
    renderWidth_ = placed.rect.width();
    renderHeight_ = placed.rect.height();
}

void PrintEngine::RenderPrintBox(double left, double top, const QString &text)
{
    RequireOpen("RenderPrintBox");
    const TextPlacement placed = LayoutText(left, top, PosFree, PosFree, text, true);
    renderWidth_ = placed.rect.width();
    renderHeight_ = placed.rect.height();
}

void PrintEngine::RenderWriteBox(double left, double top, double right, double bottom,
                                 const QString &text)
{
    RequireOpen("RenderWriteBox");
    const TextPlacement placed = LayoutText(left, top, right, bottom, text, true);
    renderWidth_ = placed.rect.width();
    renderHeight_ = placed.rect.height();
}

double PrintEngine::nRenderWidth() const
{
    RequireOpen("nRenderWidth");
    return renderWidth_;
}
double PrintEngine::nRenderHeight() const
{
    RequireOpen("nRenderHeight");
    return renderHeight_;
}
double PrintEngine::nLeft() const
{
    RequireOpen("nLeft");
    return prev_.left;
}
double PrintEngine::nTop() const
{
    RequireOpen("nTop");
    return prev_.top;
}
void PrintEngine::nTop(double v)
{
    RequireOpen("nTop");
    prev_.top = v;
}
double PrintEngine::nRight() const
{
    RequireOpen("nRight");
    return prev_.right;
}
double PrintEngine::nBottom() const
{
    RequireOpen("nBottom");
    return prev_.bottom;
}
void PrintEngine::nBottom(double v)
{
    RequireOpen("nBottom");
    prev_.bottom = v;
}

// ------------------------------------------------------------------- style

void PrintEngine::SetFont(const QString &name, double size)
{
    RequireOpen("SetFont");
    style_.font.name = name;
    style_.font.size = size;
}

void PrintEngine::FontSize(double size)
{
    RequireOpen("FontSize");
    style_.font.size = size;
}
void PrintEngine::TextBold(bool on)
{
    RequireOpen("TextBold");
    style_.font.bold = on;
}
void PrintEngine::TextUnderlined(bool on)
{
    RequireOpen("TextUnderlined");
    style_.font.underlined = on;
}
void PrintEngine::TextColor(const QColor &color)
{
    RequireOpen("TextColor");
    style_.textColor = color;
}
void PrintEngine::BkgMode(int mode)
{
    RequireOpen("BkgMode");
    style_.bkgMode = mode;
}
void PrintEngine::BkgColor(const QColor &color)
{
    RequireOpen("BkgColor");
    style_.bkgColor = color;
}
void PrintEngine::PenSize(double size)
{
    RequireOpen("PenSize");
    style_.penSize = size;
}
void PrintEngine::TextAlignment(int alignment)
{
    RequireOpen("TextAlignment");
    style_.alignment = alignment;
}

void PrintEngine::StoreSet(int id)
{
    RequireOpen("StoreSet");
    styleSets_[id] = style_;
}

// Applying or removing a set that was never stored changes nothing.
void PrintEngine::UseSet(int id)
{
    RequireOpen("UseSet");
    auto it = styleSets_.find(id);
    if (it != styleSets_.end())
        style_ = it->second;
}

void PrintEngine::RemoveSet(int id)
{
    RequireOpen("RemoveSet");
    styleSets_.erase(id);
}

// ---------------------------------------------------------------- progress

void PrintEngine::NotifyProgress()
{
    Backend().ProgressChanged(progress_);
}

void PrintEngine::OpenProgressBar()
{
    RequireOpen("OpenProgressBar");
    progress_ = ProgressState{true, QString(), 0};
    NotifyProgress();
}

void PrintEngine::SetStatusText(const QString &text)
{
    RequireOpen("SetStatusText");
    progress_.text = text;
    NotifyProgress();
}

void PrintEngine::SetStatusProgress(int percent)
{
    RequireOpen("SetStatusProgress");
    progress_.percent = std::clamp(percent, 0, 100);
    NotifyProgress();
}

void PrintEngine::CloseProgressBar()
{
    RequireOpen("CloseProgressBar");
    progress_.open = false;
    progress_.percent = 0;
    NotifyProgress();
}

} // namespace brumeo
