#pragma once

// Pieces of the printout benchmarks: a printer that writes every printed
// document into a PDF file, the floor of a printout (the statements it
// ran stepped raw with the sqlite3 API, then the same texts, lines and
// frames written into a PDF file the plain way) and the runs of a printout
// paired with runs of its floor.

#include "platform/printengine/fontsubstitution.h"
#include "platform/printengine/pagerenderer.h"
#include "platform/printengine/pdfwriter.h"
#include "platform/printengine/printdocument.h"
#include "platform/printengine/recordingbackend.h"
#include "print/core/utskrifter.h"
#include "tests/support/benchfloor.h"
#include "tests/support/fixtureplan.h"
#include "tests/support/tempdir.h"

#include <QFont>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QString>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace brumeo::test {

// The texts, lines and frames of printed documents, kept as numbers and
// bytes, and written the plain way as the program's PDF step writes them:
// a document whose texts all fit the standard faces as PDF operators (each
// page's operators appended to a buffer, numbers as digits in whole
// points, the buffer written to the file, nothing more), any other
// document painted with QPainter into a PDF writer of the same resolution:
// a font, a text, a rectangle or a line at a time.
class RawPdfDocuments {
public:
    void Add(const PrintDocument &Doc)
    {
        if (FitsStandardPdfFonts(Doc))
            AddOperators(Doc);
        else
            AddPainted(Doc);
    }
    bool Empty() const { return pages_.empty() && painted_.empty(); }
    // Each painted document goes into a file of its own beside Path.
    std::size_t Write(const std::string &Path) const
    {
        std::size_t written = WriteOperators(Path);
        for (std::size_t d = 0; d < painted_.size(); ++d)
            written += Paint(painted_[d], QString::fromStdString(Path + "-" + std::to_string(d)));
        return written;
    }

private:
    struct Op {
        char kind; // T text line, L line, R frame, F filled box
        long a, b, c, d;
        std::string text;
    };
    struct PaintOp {
        char kind; // as Op
        QRectF rect;
        int font = -1; // texts
        QColor colour;
        QString text;
    };
    struct PaintedPage {
        bool landscape = false;
        std::vector<PaintOp> ops;
    };
    struct PaintedDocument {
        std::vector<QFont> fonts;
        std::vector<PaintedPage> pages;
    };

    void AddOperators(const PrintDocument &Doc)
    {
        for (const PrintPage &page : Doc.pages) {
            std::vector<Op> &ops = pages_.emplace_back();
            const auto x = [](double v) { return long(v * 72 / 254); };
            const auto y = [&page](double v) { return long((page.height - v) * 72 / 254); };
            for (const PrintObject &o : page.objects) {
                const PrintRect &r = o.rect;
                if (o.kind == PrintObjectKind::Line) {
                    ops.push_back({'L', x(r.left), y(r.top), x(r.right), y(r.bottom), {}});
                    continue;
                }
                if (o.kind != PrintObjectKind::Text)
                    continue;
                if (o.Style().bkgMode == BkgSolid)
                    ops.push_back({'F',
                                   x(r.left),
                                   y(r.bottom),
                                   x(r.right) - x(r.left),
                                   y(r.top) - y(r.bottom),
                                   {}});
                if (o.framed)
                    ops.push_back({'R',
                                   x(r.left),
                                   y(r.bottom),
                                   x(r.right) - x(r.left),
                                   y(r.top) - y(r.bottom),
                                   {}});
                const long size = long(o.Style().font.size);
                for (qsizetype i = 0; i < o.LineCount(); ++i)
                    ops.push_back({'T', x(r.left), y(r.top + (i + 1) * o.LineHeight()), size, 0,
                                   o.Line(i).toStdString()});
            }
        }
    }

    void AddPainted(const PrintDocument &Doc)
    {
        PaintedDocument &doc = painted_.emplace_back();
        std::map<const PrintLook *, int> fonts;
        const double scale = kResolution / 254.0; // device pixels a tenth of a millimetre
        for (const PrintPage &page : Doc.pages) {
            PaintedPage &out = doc.pages.emplace_back();
            out.landscape = page.orientation == PrintOrientation::Landscape;
            for (const PrintObject &o : page.objects) {
                const PrintRect &r = o.rect;
                const QRectF rect(QPointF(r.left * scale, r.top * scale),
                                  QPointF(r.right * scale, r.bottom * scale));
                if (o.kind == PrintObjectKind::Line) {
                    out.ops.push_back({'L', rect, -1, o.Style().textColor, {}});
                    continue;
                }
                if (o.kind != PrintObjectKind::Text)
                    continue;
                if (o.Style().bkgMode == BkgSolid)
                    out.ops.push_back({'F', rect, -1, o.Style().bkgColor, {}});
                if (o.framed)
                    out.ops.push_back({'R', rect, -1, Qt::black, {}});
                auto [at, added] = fonts.emplace(o.look, int(doc.fonts.size()));
                if (added) {
                    const PrintFont &f = o.Style().font;
                    QFont font(SubstituteFontFamily(f.name));
                    font.setPointSizeF(f.size);
                    font.setBold(f.bold);
                    font.setUnderline(f.underlined);
                    doc.fonts.push_back(font);
                }
                for (qsizetype i = 0; i < o.LineCount(); ++i)
                    out.ops.push_back({'T',
                                       QRectF(rect.left(), rect.top() + i * o.LineHeight() * scale,
                                              rect.width(), o.LineHeight() * scale),
                                       at->second, o.Style().textColor, o.Line(i)});
            }
        }
    }

    std::size_t WriteOperators(const std::string &Path) const
    {
        if (pages_.empty())
            return 0;
        std::FILE *file = std::fopen(Path.c_str(), "wb");
        std::size_t written = 0;
        std::string page;
        for (const std::vector<Op> &ops : pages_) {
            page.clear();
            for (const Op &op : ops) {
                switch (op.kind) {
                case 'T':
                    page += "BT /F1 ";
                    Number(page, op.c);
                    page += " Tf ";
                    Numbers(page, op.a, op.b);
                    page += " Td (";
                    page += op.text;
                    page += ") Tj ET\n";
                    break;
                case 'L':
                    Numbers(page, op.a, op.b);
                    page += " m ";
                    Numbers(page, op.c, op.d);
                    page += " l S\n";
                    break;
                default:
                    Numbers(page, op.a, op.b);
                    page += ' ';
                    Numbers(page, op.c, op.d);
                    page += op.kind == 'F' ? " re f\n" : " re S\n";
                    break;
                }
            }
            written += page.size();
            if (file)
                std::fwrite(page.data(), 1, page.size(), file);
        }
        if (file)
            std::fclose(file);
        return written;
    }

    // Painted objects.
    static std::size_t Paint(const PaintedDocument &Doc, const QString &File)
    {
        QPdfWriter writer(File);
        writer.setResolution(kResolution);
        std::size_t painted = 0;
        QPainter painter;
        for (std::size_t p = 0; p < Doc.pages.size(); ++p) {
            const PaintedPage &page = Doc.pages[p];
            writer.setPageOrientation(page.landscape ? QPageLayout::Landscape
                                                     : QPageLayout::Portrait);
            if (p == 0)
                painter.begin(&writer);
            else
                writer.newPage();
            for (const PaintOp &op : page.ops) {
                switch (op.kind) {
                case 'T':
                    painter.setFont(Doc.fonts[std::size_t(op.font)]);
                    painter.setPen(op.colour);
                    painter.drawText(op.rect, Qt::AlignLeft | Qt::AlignTop, op.text);
                    break;
                case 'L':
                    painter.setPen(op.colour);
                    painter.drawLine(op.rect.topLeft(), op.rect.bottomRight());
                    break;
                case 'F':
                    painter.fillRect(op.rect, op.colour);
                    break;
                default:
                    painter.setPen(op.colour);
                    painter.setBrush(Qt::NoBrush);
                    painter.drawRect(op.rect);
                    break;
                }
                ++painted;
            }
        }
        if (painter.isActive())
            painter.end();
        return painted;
    }

    static void Number(std::string &Out, long Value)
    {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, Value).ptr;
        Out.append(digits, std::size_t(end - digits));
    }
    static void Numbers(std::string &Out, long A, long B)
    {
        Number(Out, A);
        Out += ' ';
        Number(Out, B);
    }

    static constexpr int kResolution = 1200; // as the program's PDF writer
    std::vector<std::vector<Op>> pages_;
    std::vector<PaintedDocument> painted_;
};

// A printer for the benchmarks: every document printed is written into a
// PDF file (the files of a run take turns in a few names) and, while
// capture is on, kept for the floor.
class PdfPrinterBackend : public RecordingBackend {
public:
    explicit PdfPrinterBackend(QString Folder) : folder_(std::move(Folder)) {}

    void Print(bool withSetup) override
    {
        RecordingBackend::Print(withSetup);
        if (!Document())
            return;
        WritePdf(*Document(), folder_ + QStringLiteral("/printed%1.pdf").arg(printed_++ % 4));
        pages_ += PageCount();
        if (capture)
            documents.Add(*Document());
    }
    // Pages printed since the last call.
    int TakePages() { return std::exchange(pages_, 0); }

    bool capture = false;
    RawPdfDocuments documents;

private:
    QString folder_;
    int printed_ = 0;
    int pages_ = 0;
};

// The runs of a printout (Program prints on Printer), each paired with a
// run of its floor, the pairs taken in turn, the first runs included:
// after the first run of the printout, a run of it that is not measured
// gives the floor the statements it runs on Db (ReplayedRunFloor: stepped
// raw on a copy of the database, each prepared once and bound with the
// same values, the writes committed) and the pages it prints (written into
// FloorFile the plain way). The first two pairs run the printout first
// (its first run may read more than the later ones do), then the sides
// take turns.
inline void PairPrintoutRuns(benchmark::State &state, PairTable::Figure &Figure, sqlite3 *Db,
                             PdfPrinterBackend &Printer, const std::function<void()> &Program,
                             const std::string &FloorFile)
{
    ReplayedRunFloor statements(Db);
    const auto floor = [&] {
        benchmark::DoNotOptimize(statements.Run());
        benchmark::DoNotOptimize(Printer.documents.Write(FloorFile));
    };
    int run = 0;
    for (auto _ : state) {
        if (run == 0) {
            Figure.program.push_back(PairTable::Measure(Program));
            Figure.pages = Printer.TakePages();
            Printer.capture = true;
            if (!statements.Trace(Program))
                state.SkipWithError("the floor's copy of the plan was not made");
            Printer.capture = false;
            Printer.TakePages();
            Figure.floor.push_back(PairTable::Measure(floor));
        } else if (run % 2 == 0) {
            Figure.floor.push_back(PairTable::Measure(floor));
            Figure.program.push_back(PairTable::Measure(Program));
        } else {
            Figure.program.push_back(PairTable::Measure(Program));
            Figure.floor.push_back(PairTable::Measure(floor));
        }
        ++run;
    }
    state.counters["pages"] = Figure.pages;
    statements.SetCounters(state);
}

// A printout started by Start on a print form of its own over Plan, run as
// PairPrintoutRuns says and kept in Table as figure Name. The form's
// program folder (where printouts write their files) is a temporary one; a
// document left open is closed after each run.
inline void PrintoutPairs(benchmark::State &state, PairTable &Table, const char *Name,
                          double GoalMs, FixturePlan &Plan,
                          const std::function<void(TUtskrifter &)> &Start)
{
    TempDir out;
    auto printer = std::make_shared<PdfPrinterBackend>(out.path());
    TUtskrifter form(Plan.Conn(), printer);
    form.ProgramFolder = out.path();
    PairTable::Figure &figure = Table[Name];
    figure.goalMs = GoalMs;
    PairPrintoutRuns(
        state, figure, Plan.Conn().handle(), *printer,
        [&] {
            Start(form);
            if (form.VPEngine1.IsOpen())
                form.VPEngine1.CloseDoc();
        },
        out.file(QStringLiteral("floor.pdf")).toStdString());
}

} // namespace brumeo::test
