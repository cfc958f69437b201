/*
 * Builds the week plan that the list tests print from, and reads back what the printouts recorded.
 * The constructor installs the settings rows and product P1, with a price row for each of the
 * first 60 periods. AddCrop and AddBatch then add crops whose second work row is a sale, and
 * batches planned from their start period to their sale period. ChooseGroup and SetRow change the
 * plan header and the printout settings. After a list has run on f.form, Rows, FlatRows and Cut
 * read the recorder's current document.
 */
#include "tests/print/lists/listfixture.h"

#include "tests/print/printchecks.h"

namespace brumeo::test {

ListFixture::ListFixture()
{
    f.AddSettingsRows();
    f.plan.AddProduct(QStringLiteral("P1"), QStringLiteral("Krukväxter"));
    // Periods are the year and a three-digit zero-padded week, so w = 7 gives 2011-007; each
    // period gets the values 10 and 5.
    for (int w = 1; w <= 60; ++w)
        f.plan.AddPrice(QStringLiteral("P1"), QStringLiteral("2011-%1").arg(w, 3, 10, QLatin1Char('0')),
                        10, 5);
}

void ListFixture::AddCrop(const SellingCrop &crop)
{
    // Sista is 2, the RadNr of the sale row added below.
    f.plan.AddCrop({.HGrupp = crop.HGrupp,
                    .IDK = crop.IDK,
                    .Namn = crop.Namn,
                    .KulturTyp = crop.KulturTyp,
                    .Vald = crop.Vald,
                    .Sista = 2});
    f.plan.AddWorkRow({.HGrupp = crop.HGrupp, .IDK = crop.IDK, .RadNr = 1, .Mom = "Start"});
    f.plan.AddWorkRow({.HGrupp = crop.HGrupp,
                       .IDK = crop.IDK,
                       .RadNr = 2,
                       .Mom = "Sälj",
                       .Skord = 100,
                       .Ettor = 100,
                       .AktAntal = crop.AktAntal});
}

int ListFixture::AddBatch(const PlannedBatch &batch)
{
    // Gives one row time per work row, the start period for row 1 and the sale period for row 2,
    // and returns whatever the plan's AddBatch returns.
    return f.plan.AddBatch({.HGrupp = batch.HGrupp,
                            .IDK = batch.IDK,
                            .ID = batch.ID,
                            .IDP = batch.IDP,
                            .TmSStart = batch.Start,
                            .TmSSlut = batch.Sale,
                            .TmSUtv0 = batch.Before,
                            .Antal = batch.Antal,
                            .Utfall = batch.Utfall,
                            .RowTimes = {batch.Start, batch.Sale}});
}

void ListFixture::ChooseGroup(const QString &group)
{
    f.plan.Header().AktHusGrupp = group;
    f.plan.WriteHeader();
}

void ListFixture::SetRow(int Nr, const QString &assignments)
{
    // The assignments go into the SQL as text, for example "Kultur = 0"; only Nr is bound as a
    // parameter.
    f.plan.Conn().execute(QStringLiteral("UPDATE Utskrifter SET ") + assignments
                              + QStringLiteral(" WHERE Nr = ?"),
                          {Nr});
}

QStringList ListFixture::Rows(int page) const
{
    // page must be an index of a recorded page.
    return CellRows(Doc().pages[static_cast<std::size_t>(page)]);
}

QStringList ListFixture::FlatRows(int page) const
{
    QStringList flat;
    for (const QString &r : Rows(page))
        flat << QString(r).replace(QLatin1Char('\r'), QLatin1Char(' ')).simplified();
    return flat;
}

QStringList ListFixture::Cut() const
{
    // The tests expect an empty list after every printout.
    return CutTexts(Doc());
}

} // namespace brumeo::test
