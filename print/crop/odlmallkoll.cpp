#include "print/crop/odlmallkoll.h"

#include "core/messages.h"
#include "core/model/cropnames.h"
#include "platform/notify/usernotices.h"
#include "print/core/utskrifter.h"

#include <QVariant>

#include <algorithm>

namespace brumeo {

namespace {

constexpr int kTemplateCheckPrintoutNr = 12;
constexpr double kLineWidth = 1600;
// Two per line: a page holds 27 lines after its header, later pages 28.
constexpr int kPageLines = 55;

// The last row number of a row set: Null when it has no rows.
QString LastRowText(const QVariant &last)
{
    return last.isNull() ? QStringLiteral("0") : QString::number(last.toLongLong());
}

bool RowsEndAt(const QVariant &last, qint64 Sista)
{
    return !last.isNull() && last.toLongLong() == Sista;
}

class CheckPages {
public:
    explicit CheckPages(TUtskrifter &form) : form_(form) { StartPage(); }

    void Line(const QString &text)
    {
        lines_ += 2;
        if (lines_ > kPageLines)
            StartPage();
        TVPEngine &e = form_.VPEngine1;
        e.TextAlignment(AlignLeft);
        e.TextBold(false);
        // A line longer than its box takes the width up to the right
        // margin, then wraps, so nothing of it is lost.
        e.RenderPrint(0, 0, text);
        const double room = e.nRightMargin() - e.nLeftMargin();
        const double width = std::min(room, std::max(kLineWidth, e.nRenderWidth()));
        e.Write(PosLeftMargin, PosPrevBottom, -width, PosFree, text);
    }

private:
    void StartPage()
    {
        form_.Headline(QStringLiteral(" "), kTemplateCheckPrintoutNr, page_);
        form_.NewLine();
        TVPEngine &e = form_.VPEngine1;
        e.SetFont(QStringLiteral("Arial Narrow"), 9);
        e.TextAlignment(AlignLeft);
        lines_ = 1;
    }

    TUtskrifter &form_;
    int page_ = 0;
    int lines_ = 1;
};

} // namespace

void OdlMallKoll(TUtskrifter &form, int Mode, bool PrSetup)
{
    Connection &conn = *form.ADOQuery1.GetConnection();
    BusySpell busy;
    // Written in full without the preview; shown (or printed) at the end.
    form.OpenVPEDoc(1, false);
    CheckPages pages(form);

    // Last row numbers by crop, read with the crops; a crop is keyed by its
    // house group and code.
    Statement crops = conn.prepare(QStringLiteral(
        "SELECT k.HGrupp, k.IDK, k.Namn, k.Sista,"
        " (SELECT MAX(a.RadNr) FROM ArbRad a WHERE a.HGrupp IS k.HGrupp AND a.IDK = k.IDK),"
        " (SELECT COUNT(*) FROM OdlRad o WHERE o.HGrupp IS k.HGrupp AND o.IDK = k.IDK),"
        " (SELECT MAX(o.RadNr) FROM OdlRad o WHERE o.HGrupp IS k.HGrupp AND o.IDK = k.IDK)"
        " FROM Klt k ORDER BY k.Rnum, k.Recnum"));
    // Where lanes grow crops of one code, a line names the crop's lane
    // beside its code and name, so that the grower knows which to mend.
    std::vector<std::pair<QString, QString>> keys;
    while (crops.step())
        keys.emplace_back(crops.columnText(0), crops.columnText(1));
    const std::vector<bool> shared = SharedCodes(keys);
    crops.reset();
    Statement batches = conn.prepare(
        QStringLiteral("SELECT b.ID, (SELECT MAX(r.RadNr) FROM OmgRad r"
                       " WHERE r.OmgRnum = b.Recnum AND r.IDK = b.IDK)"
                       " FROM Omg b WHERE b.HGrupp IS ? AND b.IDK = ? ORDER BY b.Recnum"));
    for (std::size_t c = 0; crops.step(); ++c) {
        const QVariant group = crops.columnValue(0);
        const bool withLane = c < shared.size() && shared[c];
        const auto named = [&](const QString &text) {
            return withLane ? CodeWithLane(group.toString(), text) : text;
        };
        // The code (with its lane where shared) in the lines that name both.
        const QString IDK = named(crops.columnText(1).trimmed());
        const QString Namn = crops.columnText(2).trimmed();
        const qint64 Sista = crops.columnInt(3);
        const QString sista = QString::number(Sista);
        ShowStatus(IDK);

        if (!RowsEndAt(crops.columnValue(4), Sista))
            pages.Line(QStringLiteral("Fel på antal arbrader på kultur ") + named(Namn));
        const QVariant lastTemplateRow = crops.columnValue(6);
        if (crops.columnInt(5) > 0 && !RowsEndAt(lastTemplateRow, Sista))
            pages.Line(QStringLiteral("Fel på antal odlingsmallsrader på kultur ") + IDK
                       + QStringLiteral("  ") + Namn + QStringLiteral("  kultur:") + sista
                       + QStringLiteral("  mall:") + LastRowText(lastTemplateRow));

        batches.reset();
        batches.bind({group, crops.columnText(1).trimmed()});
        while (batches.step()) {
            const QVariant last = batches.columnValue(1);
            if (!RowsEndAt(last, Sista))
                pages.Line(QStringLiteral("Fel på antal omgångsrader på kultur ") + IDK
                           + QStringLiteral("  ") + batches.columnText(0).trimmed()
                           + QStringLiteral("  ") + Namn + QStringLiteral("  kultur:") + sista
                           + QStringLiteral("  omgång:") + LastRowText(last));
        }
    }
    ShowStatus(QStringLiteral(" "));

    TVPEngine &e = form.VPEngine1;
    e.RefreshDoc();
    if (Mode == 0)
        e.PreviewDoc(200, 10, 850, 1000, 1);
    form.CloseVPEDoc(Mode, PrSetup);
}

} // namespace brumeo
