#include "core/rules/materialrules.h"

#include "core/db/maindatamodule.h"
#include "core/messages.h"
#include "core/model/housechoice.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "core/time/periods.h"
#include "platform/db/silentabort.h"

namespace brumeo {

MaterialRuleState MaterialRules;

namespace {

const QString kDuplicatePoint = QStringLiteral("Pris för denna vecka finns redan!");
constexpr int kSetCodeLength = 12;

Field &F(Dataset &ds, const char *name)
{
    return ds.FieldByName(QString::fromLatin1(name));
}

QString TextOf(Dataset &ds, const char *name)
{
    const Field &f = F(ds, name);
    return f.IsNull() ? QString() : f.AsString().trimmed();
}

double FloatOrZero(Dataset &ds, const char *name)
{
    const Field &f = F(ds, name);
    return f.IsNull() ? 0.0 : f.AsFloat();
}

// The code field in upper case (Swedish letters included).
void UpperCaseCode(Dataset &ds, const char *name)
{
    Field &f = F(ds, name);
    if (!f.IsNull())
        f.SetValue(f.AsString().toUpper());
}

// True when the row the check query stands on is another row than the one
// Ds is posting (an inserted row is always another).
bool OtherRow(Dataset &Q, Dataset &Ds)
{
    return Ds.State() == DatasetState::Insert
           || Q.FieldByName(QStringLiteral("Recnum")).AsLargeInt() != F(Ds, "Recnum").AsLargeInt();
}

void ArticleAfterPost(TMastData &Mast, Dataset &Art)
{
    // A renamed article: the database has moved its purchase and set rows to
    // the new code. A new article: the code the detail rows link to is the
    // upper-cased one of the post, which the link takes as equal to the
    // typed one. Either way the detail rows are read again.
    if (MaterialRules.ArticleCodeAtEdit == TextOf(Art, "Kod"))
        return;
    for (Dataset *rows : {&Mast.TbMatPris, &Mast.TbMatRad}) {
        if (rows->Active() && rows->State() == DatasetState::Browse)
            rows->Requery();
    }
}

void PurchaseBeforeInsert(Dataset &Pris)
{
    MatPrisTemplateType &t = MaterialRules.PurchaseRowTemplate;
    MaterialRules.InsertAppended = Pris.IsAppending();
    MaterialRules.ArticleWasEmpty = Pris.IsEmpty();
    if (MaterialRules.ArticleWasEmpty) {
        t = MatPrisTemplateType{PeriodCodeToText(Gnd.PlanStart), 0, 0};
        return;
    }
    t = MatPrisTemplateType{TextOf(Pris, "TmSTPkt"), FloatOrZero(Pris, "Pris"),
                            FloatOrZero(Pris, "Mgd")};
}

void PurchaseAfterInsert(Dataset &Pris)
{
    const MatPrisTemplateType &t = MaterialRules.PurchaseRowTemplate;
    if (!MaterialRules.InsertAppended && MaterialRules.ArticleWasEmpty)
        F(Pris, "TmSTPkt").SetValue(t.TmSTPkt);
    F(Pris, "Pris").SetValue(t.Pris);
    F(Pris, "Mgd").SetValue(t.Mgd);
}

void PurchaseBeforePost(TMastData &Mast, Dataset &Pris)
{
    const QString point = TrimDash(TextOf(Pris, "TmSTPkt"));
    if (point.isEmpty()) {
        Pris.Cancel();
        throw SilentAbort{};
    }
    if (PeriodTextToCode(point) <= 0)
        throw SilentAbort{};
    if (!MatPrisPeriodExists(Mast.Query1, TextOf(Pris, "MatKod"), point))
        return;
    if (OtherRow(Mast.Query1, Pris)) {
        ShowInfoText(kDuplicatePoint);
        throw SilentAbort{};
    }
}

void SetRowBeforeInsert(TMastData &Mast, Dataset &Rad)
{
    MaterialRules.SetCodeForNewRow =
        Rad.IsEmpty() ? TextOf(Mast.TbMatSats, "Kod") : TextOf(Rad, "SatsKod");
    MaterialRules.SetCodeForNewRow.truncate(kSetCodeLength);
}

// The register's own form of an article code typed in any case, Swedish
// letters included ("gödsel" names GÖDSEL); empty when the register has no
// such article.
QString RegisterCode(TMastData &Mast, const QString &Typed)
{
    Statement q = Mast.ADOConn.prepare(QStringLiteral("SELECT Kod FROM MaterialArt"));
    QString found;
    while (q.step()) {
        const QString code = q.columnText(0).trimmed();
        if (code == Typed)
            return code;
        if (found.isEmpty() && code.compare(Typed, Qt::CaseInsensitive) == 0)
            found = code;
    }
    return found;
}

void SetRowBeforePost(TMastData &Mast, Dataset &Rad)
{
    if (F(Rad, "ArtAntal").IsNull() || F(Rad, "ArtAntal").AsFloat() == 0) {
        Rad.Cancel();
        throw SilentAbort{};
    }
    // The row names the article as the register writes its code: the
    // material costs find a set's articles by their exact codes, and the
    // database links them only where the case of plain letters differs. A
    // code the register does not hold is refused naming it; the row stays
    // for correction.
    const QString typed = TextOf(Rad, "ArtKod");
    if (!typed.isEmpty()) {
        const QString code = RegisterCode(Mast, typed);
        if (code.isEmpty()) {
            ShowInfoText(ProgramText("Materialkoden %1 finns inte i materialregistret.",
                                     "The material code %1 is not in the material register.")
                             .arg(typed));
            throw SilentAbort{};
        }
        if (code != F(Rad, "ArtKod").AsString())
            F(Rad, "ArtKod").SetValue(code);
    }
    if (!MatRadExists(Mast.Query1, TextOf(Rad, "ArtKod"), TextOf(Rad, "SatsKod")))
        return;
    if (OtherRow(Mast.Query1, Rad)) {
        ShowInfoText(MsgArtikelFinns);
        Rad.Cancel();
        throw SilentAbort{};
    }
}

} // namespace

bool MatPrisPeriodExists(Dataset &Q, const QString &Article, const QString &Point)
{
    Q.Close();
    Q.SetSQL(QStringLiteral(
                 "SELECT * FROM MaterialPris WHERE MatKod = ? AND TmSTPkt = ? ORDER BY MatKod"),
             {Article.trimmed(), Point.trimmed()});
    Q.Open();
    return !Q.IsEmpty();
}

bool MatRadExists(Dataset &Q, const QString &Article, const QString &SetCode)
{
    Q.Close();
    Q.SetSQL(QStringLiteral(
                 "SELECT * FROM MaterialRad WHERE ArtKod = ? AND SatsKod = ? ORDER BY Recnum"),
             {Article.trimmed(), SetCode.trimmed()});
    Q.Open();
    return !Q.IsEmpty();
}

void AttachMaterialRules(TMastData &Mast)
{
    Mast.TbMatGr.BeforePost = [](Dataset &Gr) { UpperCaseCode(Gr, "GruppKod"); };
    Mast.TbMatSats.BeforePost = [](Dataset &Sats) { UpperCaseCode(Sats, "Kod"); };
    // The set rows link to the upper-cased code, which the link takes as
    // equal to the typed one: they are read again.
    Mast.TbMatSats.AfterPost = [&Mast](Dataset &) {
        if (Mast.TbMatRad.Active() && Mast.TbMatRad.State() == DatasetState::Browse)
            Mast.TbMatRad.Requery();
    };

    Mast.TbMatArt.BeforeInsert = [](Dataset &) { MaterialRules.ArticleCodeAtEdit.clear(); };
    Mast.TbMatArt.BeforeEdit = [](Dataset &Art) {
        MaterialRules.ArticleCodeAtEdit = TextOf(Art, "Kod");
    };
    Mast.TbMatArt.BeforePost = [](Dataset &Art) { UpperCaseCode(Art, "Kod"); };
    Mast.TbMatArt.AfterPost = [&Mast](Dataset &Art) { ArticleAfterPost(Mast, Art); };

    Mast.TbMatPris.BeforeInsert = [](Dataset &Pris) { PurchaseBeforeInsert(Pris); };
    Mast.TbMatPris.AfterInsert = [](Dataset &Pris) { PurchaseAfterInsert(Pris); };
    Mast.TbMatPris.BeforePost = [&Mast](Dataset &Pris) { PurchaseBeforePost(Mast, Pris); };

    Mast.TbMatRad.BeforeInsert = [&Mast](Dataset &Rad) { SetRowBeforeInsert(Mast, Rad); };
    Mast.TbMatRad.AfterInsert = [](Dataset &Rad) {
        F(Rad, "SatsKod").SetValue(MaterialRules.SetCodeForNewRow);
    };
    Mast.TbMatRad.BeforePost = [&Mast](Dataset &Rad) { SetRowBeforePost(Mast, Rad); };
}

} // namespace brumeo
