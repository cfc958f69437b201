#pragma once

// A week plan for the planning lists: plan periods 2011-010 .. 2011-029 on
// an axis of 200 weeks from 2011-001, the installed settings rows, and
// crops whose last work row sells, each batch planned from its start week
// to its sale week.

#include "platform/printengine/printdocument.h"
#include "tests/print/printfixture.h"
#include "tests/support/swedishformat.h"

#include <QString>
#include <QStringList>

#include <ostream>

// Texts in the messages of failed checks.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace brumeo::test {

struct SellingCrop {
    QString IDK;
    QString Namn = QStringLiteral("Kultur");
    int KulturTyp = 1;
    QString HGrupp = QStringLiteral("0");
    double AktAntal = 1000; // plants alive per 1000 at the sale
    bool Vald = false;
};

struct PlannedBatch {
    QString IDK;
    QString Start;    // first row and TmSStart
    QString Sale;     // last (selling) row and TmSSlut
    double Antal = 1; // thousands of plants
    QString IDP = QStringLiteral("P1");
    QString HGrupp = QStringLiteral("0");
    double Utfall = 100;
    QString ID{};       // empty: made from the start and the end
    QString Before{};   // set: the batch began this period, before its start row
};

class ListFixture {
public:
    ListFixture();

    void AddCrop(const SellingCrop &crop);
    int AddBatch(const PlannedBatch &batch);
    // Chooses the current house group (written to the plan header).
    void ChooseGroup(const QString &group);
    void SetRow(int Nr, const QString &assignments);

    const PrintDocument &Doc() const { return *f.recorder->Document(); }
    QStringList Rows(int page = 0) const;
    // Rows with their line breaks and runs of blanks folded to one blank.
    QStringList FlatRows(int page = 0) const;
    // Every text of the document, page by page.
    QStringList Texts() const { return f.recorder->Texts(); }
    QStringList Cut() const;

    PrintFixture f;
    SwedishFormatGuard swedish;
};

} // namespace brumeo::test
