#pragma once

// The print engine: a document of pages written object by object with
// position codes relative to the margins and to the previous object, text
// measuring without output, style sets, page breaks and automatic page flow.
// Coordinates are tenths of a millimetre from the page's top left corner.
//
// Operation names follow the engine interface the printouts are written
// against. A property that can be read and written is a pair of methods of
// one name: nBottom() reads, nBottom(v) writes.

#include "platform/printengine/printbackend.h"
#include "platform/printengine/printdocument.h"
#include "platform/printengine/textmeasurer.h"

#include <QColor>
#include <QHash>
#include <QString>

#include <map>
#include <memory>

namespace brumeo {

// Position codes for Left, Top, Right and Bottom. Any other negative Right
// or Bottom is a width or height counted from Left or Top.
inline constexpr double PosFree = -2147483549.0;      // from the content
inline constexpr double PosPrevRight = -2147483551.0; // previous object's right edge
inline constexpr double PosLeftMargin = -2147483552.0;
inline constexpr double PosRightMargin = -2147483553.0;
inline constexpr double PosPrevTop = -2147483554.0;    // previous object's top edge
inline constexpr double PosPrevBottom = -2147483555.0; // previous object's bottom edge

inline constexpr int PageFormatA4 = 0;

// Insets of the text inside a framed box.
inline constexpr double BoxInsetX = 8.0;
inline constexpr double BoxInsetY = 4.0;

class PrintEngine {
public:
    // The engine knows its output only through the backend interface.
    // Without a backend it takes the one of SetDefaultPrintBackend when it
    // first needs one; with none installed, that use throws
    // PrintEngineError.
    explicit PrintEngine(std::shared_ptr<PrintBackend> backend = nullptr);
    ~PrintEngine();
    PrintEngine(const PrintEngine &) = delete;
    PrintEngine &operator=(const PrintEngine &) = delete;

    void SetBackend(std::shared_ptr<PrintBackend> backend);
    PrintBackend &Backend();

    // Document
    bool IsOpen() const { return doc_ != nullptr; }
    std::shared_ptr<const PrintDocument> Document() const { return doc_; }
    void OpenDoc();
    void CloseDoc();
    void PreviewDoc(int x, int y, int x2, int y2, int show);
    void Preview();
    void RefreshDoc();
    // While it runs (the print dialog open) the document cannot be closed:
    // CloseDoc throws PrintEngineError.
    void PrintDoc(bool withSetup);
    bool Printing() const { return printing_; }
    void PageBreak();

    // Page
    void SetUnitTransformation(double factor);
    void SetEngineRenderMode(int mode);
    void PageOrientation(PrintOrientation orientation);
    PrintOrientation PageOrientation() const;
    void DevOrientation(PrintOrientation orientation);
    void PageFormat(int format);
    void PageWidth(double width);
    double PageWidth() const;
    void PageHeight(double height);
    double PageHeight() const;
    double nLeftMargin() const;
    void nLeftMargin(double v);
    double nTopMargin() const;
    void nTopMargin(double v);
    double nRightMargin() const;
    void nRightMargin(double v);
    double nBottomMargin() const;
    void nBottomMargin(double v);
    void SetDefOutRect(double left, double top, double right, double bottom);
    void SetOutRect(double left, double top, double right, double bottom);

    // Output
    void Print(double left, double top, const QString &text);
    void Write(double left, double top, double right, double bottom, const QString &text);
    void WriteBox(double left, double top, double right, double bottom, const QString &text);
    void Line(double left, double top, double right, double bottom);
    void Picture(double left, double top, double right, double bottom, const QString &fileName);
    // A picture already in memory; name stands for it in the document.
    void Picture(double left, double top, double right, double bottom, const QImage &picture,
                 const QString &name);

    // Measuring: lay the text out as Print, a framed Print and WriteBox
    // would, without output; the size is read from nRenderWidth/Height.
    void RenderPrint(double left, double top, const QString &text);
    void RenderPrintBox(double left, double top, const QString &text);
    void RenderWriteBox(double left, double top, double right, double bottom, const QString &text);
    double nRenderWidth() const;
    double nRenderHeight() const;
    // Edges of the previous object; writing nTop or nBottom moves them.
    double nLeft() const;
    double nTop() const;
    void nTop(double v);
    double nRight() const;
    double nBottom() const;
    void nBottom(double v);

    // Style
    void SetFont(const QString &name, double size);
    void FontSize(double size);
    void TextBold(bool on);
    void TextUnderlined(bool on);
    void TextColor(const QColor &color);
    void BkgMode(int mode);
    void BkgColor(const QColor &color);
    void PenSize(double size);
    void TextAlignment(int alignment);
    void StoreSet(int id);
    void UseSet(int id);
    void RemoveSet(int id);
    const PrintStyle &CurrentStyle() const { return style_; }

    // Progress shown in the preview's status bar.
    void OpenProgressBar();
    void SetStatusText(const QString &text);
    void SetStatusProgress(int percent);
    void CloseProgressBar();

private:
    void RequireOpen(const char *operation) const;
    PrintPage &CurrentPage();
    void NewPage();
    void ApplyPageSize(PrintPage &page) const;
    double ResolveStart(double v, double freeValue) const;
    double ResolveEnd(double v, double start) const;
    // A text laid out in its box: the box, the lines and the font size it
    // was drawn down to so that it fits.
    struct TextPlacement {
        PrintRect rect;
        TextBlock block;
        double fontSize = 0;
    };
    TextPlacement LayoutText(double left, double top, double right, double bottom,
                             const QString &text, bool framed);
    TextBlock FitText(const QString &text, double width, double height, bool framed,
                      PrintFont &font);
    void AddText(double left, double top, double right, double bottom, const QString &text,
                 bool framed);
    void AddObject(PrintObject obj, bool mayFlow);
    const PrintLook *Look(const PrintStyle &style, double lineHeight);
    const QImage *PictureEntry(const QImage &picture);
    void NotifyProgress();
    const QImage *LoadPicture(const QString &fileName);
    void PlacePicture(double left, double top, double right, double bottom, const QImage &picture,
                      const QString &name);

    // A text drawn smaller to fit its box, by what decides its layout.
    struct FitKey {
        QString text;
        PrintFont font;
        double width;
        double height;
        bool keepGap;

        bool operator==(const FitKey &) const = default;
        friend size_t qHash(const FitKey &k, size_t seed = 0)
        {
            return qHashMulti(seed, k.text, k.font.name, k.font.size, k.width, k.height,
                              k.font.bold, k.font.underlined, k.keepGap);
        }
    };
    struct FittedText {
        TextBlock block;
        double fontSize;
    };

    std::shared_ptr<PrintBackend> backend_;
    std::shared_ptr<PrintDocument> doc_;
    bool printing_ = false;
    TextMeasurer measurer_;
    QHash<FitKey, FittedText> fitted_;

    PrintStyle style_;
    std::map<int, PrintStyle> styleSets_;
    PrintOrientation orientation_ = PrintOrientation::Portrait;
    double paperWidth_ = A4Width; // of the portrait page
    double paperHeight_ = A4Height;
    PrintRect outRect_;
    PrintRect defOutRect_;
    PrintRect prev_;
    double renderWidth_ = 0;
    double renderHeight_ = 0;
    double unitTransformation_ = 1000.0;
    int renderMode_ = 0;
    ProgressState progress_;
    // Of the open document: the look used last, and its pictures by file
    // name and by image.
    const PrintLook *lastLook_ = nullptr;
    QHash<QString, const QImage *> pictures_;
    QHash<qint64, const QImage *> pictureEntries_;
};

} // namespace brumeo
