/*
 * Validates price lines and product deletion through dataset event handlers that
 * AttachProductRules hooks onto Mast.TbProd and Mast.TbPris. PriceBeforeInsert stores the current
 * line's values and the insert flags in the global ProductRules, and PriceAfterInsert writes them
 * into the new line, so the two must run in that order for each new line. PriceBeforePost
 * normalises empty prices and refuses bad periods, impossible sales limits and a second line for a
 * period by throwing SilentAbort. Both duplicate checks reuse Mast.Query1 and change its query and
 * position.
 */
#include "core/rules/productrules.h"

#include "core/db/maindatamodule.h"
#include "core/messages.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "core/rules/codefields.h"
#include "core/time/periodmessages.h"
#include "core/time/periods.h"
#include "core/time/timeaxis.h"
#include "platform/db/silentabort.h"
#include "platform/notify/usernotices.h"
#include "platform/text/language.h"
#include "platform/text/numformat.h"

namespace brumeo {

ProductRuleState ProductRules;

namespace {

// The message shown when a product already has a price line for the period being posted.
const QString kDuplicatePricePeriod = QStringLiteral("Pris för denna vecka finns redan!");

Field &ProductField(Dataset &ds, const char *name)
{
    return ds.FieldByName(QString::fromLatin1(name));
}

// A null field reads as 0, so callers never handle null prices or quantities.
double ProductFloatOrZero(Dataset &ds, const char *name)
{
    const Field &f = ProductField(ds, name);
    return f.IsNull() ? 0.0 : f.AsFloat();
}

// A null period reads as an empty text; any other period is trimmed.
QString PeriodOf(Dataset &ds)
{
    const Field &f = ProductField(ds, "TmSPeriod");
    return f.IsNull() ? QString() : f.AsString().trimmed();
}

// A period text of the axis slot, or empty outside 1..count.
QString AxisPeriodText(int index)
{
    // TimeAxis is indexed from 1 here, so slot 0 and any slot past TimeAxisCount() give an empty
    // text.
    if (index < 1 || index > TimeAxisCount())
        return QString();
    return TimeAxis[static_cast<std::size_t>(index)].TmSW.trimmed();
}

// The period a "Fast" line gets: the slot after (appended) or before
// (inserted in place) the slot of From; empty when there is none.
QString FastPeriodFrom(const QString &From, bool appended)
{
    // A period text that is not on the axis gives an index below 1 and therefore no Fast period.
    const int i = PeriodTextToIndex(From);
    if (i < 1)
        return QString();
    // If From sits in slot 10, an appended line gets slot 11 and a line inserted in place gets
    // slot 9; from slot 1 an insert in place asks for slot 0, which is empty.
    return AxisPeriodText(appended ? i + 1 : i - 1);
}

void PriceBeforePost(TMastData &Mast, Dataset &Pris)
{
    const QString period = PeriodOf(Pris);
    // A period made only of dashes and blanks counts as no period, so the line is cancelled rather
    // than kept.
    QString withoutDash = period;
    withoutDash.remove(QLatin1Char('-'));
    if (withoutDash.trimmed().isEmpty()) {
        Pris.Cancel();
        throw SilentAbort{};
    }
    // Empty prices are stored as 0 before any check can refuse the line.
    for (const char *price : {"Pris1", "Pris2"}) {
        if (ProductField(Pris, price).IsNull())
            ProductField(Pris, price).SetValue(0.0);
    }
    // Only the one text of a period parses, so the duplicate check here and
    // the price lookups of the calculations, which compare texts, find it. A
    // period the plan has no prices for is said, and the field is the
    // grower's to correct.
    if (PeriodTextToCode(period) <= 0) {
        // A text that does not parse gets the invalid-period message; one that parses but has no
        // code gets the undefined-period message.
        ShowInfoText(ParsePeriodText(period) == 0 ? InvalidPeriodMessage()
                                                  : UndefinedPeriodMessage());
        ProductField(Pris, "TmSPeriod").FocusControl();
        throw SilentAbort{};
    }
    if (const QString problem = SalesLimitProblem(ProductFloatOrZero(Pris, "MinSale"),
                                                  ProductFloatOrZero(Pris, "MaxSale"));
        !problem.isEmpty()) {
        ShowInfoText(problem);
        throw SilentAbort{};
    }
    const QString product = ProductField(Pris, "ProduktKod").AsString().trimmed();
    // On a match, PrisPeriodExists leaves Query1 on the first line found, and that line's Recnum
    // is compared below.
    if (!PrisPeriodExists(Mast.Query1, product, period))
        return;
    // A new line with an existing period is always a duplicate. An edited line is a duplicate only
    // when the line found is another one, so re-posting a line with its own period passes.
    const bool inserting = Pris.State() == DatasetState::Insert;
    if (inserting
        || Mast.Query1.FieldByName(QStringLiteral("Recnum")).AsLargeInt()
               != ProductField(Pris, "Recnum").AsLargeInt()) {
        ShowInfoText(kDuplicatePricePeriod);
        throw SilentAbort{};
    }
}

void PriceBeforeInsert(TMastData &Mast, Dataset &Pris)
{
    PriceRowTemplateType &t = ProductRules.PriceRowTemplate;
    // These flags are taken before the insert, because afterwards the dataset already holds the
    // new line.
    ProductRules.InsertAppended = Pris.IsAppending();
    ProductRules.ProductWasEmpty = Pris.IsEmpty();
    if (ProductRules.ProductWasEmpty) {
        // The planned quantities and the discard share stay as remembered.
        t.TmSPeriod = PeriodCodeToText(Gnd.PlanStart);
        t.Pris1 = t.Pris2 = t.ProdKval1 = t.ProdKval2 = t.MinSale = t.MaxSale = 0;
        return;
    }
    // Otherwise the new line copies every value of the line the cursor is on.
    t.TmSPeriod = PeriodOf(Pris);
    t.Pris1 = ProductFloatOrZero(Pris, "Pris1");
    t.Pris2 = ProductFloatOrZero(Pris, "Pris2");
    t.MinSale = ProductFloatOrZero(Pris, "MinSale");
    t.MaxSale = ProductFloatOrZero(Pris, "MaxSale");
    t.PlanKval1 = ProductFloatOrZero(Pris, "PlanKval1");
    t.PlanKval2 = ProductFloatOrZero(Pris, "PlanKval2");
    t.ProdKval1 = ProductFloatOrZero(Pris, "ProdKval1");
    t.ProdKval2 = ProductFloatOrZero(Pris, "ProdKval2");
    t.Svinn = ProductFloatOrZero(Pris, "Svinn");
    // In Slow mode the copied period is used as it stands and no period check is made.
    if (!ProductRules.FastPriceRows)
        return;
    // No line for the last two periods of the axis, none before the first,
    // and none for a period the product has already.
    const bool appended = ProductRules.InsertAppended;
    const int i = PeriodTextToIndex(t.TmSPeriod);
    // With 52 periods an appended line is refused from slots 51 and 52, while slot 50 gives 51. A
    // period not on the axis is refused by the empty-text check below.
    if (appended && i > TimeAxisCount() - 2)
        throw SilentAbort{};
    const QString next = FastPeriodFrom(t.TmSPeriod, appended);
    if (next.isEmpty())
        throw SilentAbort{};
    // A product that already has the target period gets no new line. This query moves Query1
    // again.
    if (PrisPeriodExists(Mast.Query1, ProductField(Pris, "ProduktKod").AsString().trimmed(), next))
        throw SilentAbort{};
}

void PriceAfterInsert(TMastData &Mast, Dataset &Pris)
{
    const PriceRowTemplateType &t = ProductRules.PriceRowTemplate;
    const bool appended = ProductRules.InsertAppended;
    // The first line of an empty product, inserted in place, takes the plan-start period kept by
    // PriceBeforeInsert.
    if (!appended && ProductRules.ProductWasEmpty) {
        ProductField(Pris, "TmSPeriod").SetValue(t.TmSPeriod);
    } else if (ProductRules.FastPriceRows) {
        const int i = PeriodTextToIndex(t.TmSPeriod);
        // At the end of the axis only the notice is shown, and the function returns before any
        // template value is copied.
        if (i > TimeAxisCount() - 2) {
            Notices().ShowCaptioned(QStringLiteral("Tidsaxeln slut"),
                                    QStringLiteral("Tidsaxeln slut"));
            return;
        }
        const QString period = FastPeriodFrom(t.TmSPeriod, appended);
        // When the time axis has no slot for the new line, its period field is left as it is.
        if (!period.isEmpty())
            ProductField(Pris, "TmSPeriod").SetValue(period);
    }
    // Every line gets the template's prices, quantities, discard and sales limits, whatever branch
    // set its period.
    const std::pair<const char *, double> values[] = {
        {"Pris1", t.Pris1},         {"Pris2", t.Pris2},         {"PlanKval1", t.PlanKval1},
        {"PlanKval2", t.PlanKval2}, {"ProdKval1", t.ProdKval1}, {"ProdKval2", t.ProdKval2},
        {"Svinn", t.Svinn},         {"MinSale", t.MinSale},     {"MaxSale", t.MaxSale},
    };
    for (const auto &[name, value] : values)
        ProductField(Pris, name).SetValue(value);
    const QString period = PeriodOf(Pris);
    // Listeners are told only when the new line has a period.
    if (!period.isEmpty())
        emit Mast.PriceRowPeriodSet(period);
}

// Re-enables the controls of a dataset however the block ends.
class ControlsDisabled {
public:
    // Controls stay disabled for the object's lifetime, and the destructor re-enables them even
    // when a SilentAbort passes through.
    explicit ControlsDisabled(Dataset &ds) : ds_(ds) { ds_.DisableControls(); }
    ~ControlsDisabled() { ds_.EnableControls(); }
    ControlsDisabled(const ControlsDisabled &) = delete;
    ControlsDisabled &operator=(const ControlsDisabled &) = delete;

private:
    Dataset &ds_;
};

} // namespace

bool SalesMaximumBinds(double MaxSale)
{
    // With a maximum of 0 or 99999 the sales are unlimited; 500 limits them.
    return MaxSale > 0 && MaxSale < 99999;
}

QString SalesLimitProblem(double MinSale, double MaxSale)
{
    // With MinSale 50 and MaxSale 30 the message is built; with MaxSale 0 the text is always
    // empty, whatever the minimum.
    if (!SalesMaximumBinds(MaxSale) || MinSale <= MaxSale)
        return {};
    return TextInLanguage("Minsta försäljning (%1) är större än högsta försäljning (%2): "
                          "ingen plan kan sälja både minst och högst så mycket.",
                          "The minimum sale (%1) is above the maximum sale (%2): no plan can "
                          "sell at least and at most that much.")
        .arg(FloatToStr(MinSale), FloatToStr(MaxSale));
}

bool PrisPeriodExists(Dataset &Q, const QString &Product, const QString &Period)
{
    // Q is closed and given a new query, so whatever it showed before is lost. Both texts are
    // trimmed and must match the stored period exactly.
    Q.Close();
    Q.SetSQL(QStringLiteral(
                 "SELECT * FROM Pris WHERE ProduktKod = ? AND TmSPeriod = ? ORDER BY TmSPeriod"),
             {Product.trimmed(), Period.trimmed()});
    Q.Open();
    return !Q.IsEmpty();
}

void DeleteProductPrices(TMastData &Mast)
{
    Dataset &Pris = Mast.TbPris;
    if (!Pris.Active())
        return;
    // Controls are disabled while lines are deleted one by one.
    ControlsDisabled disabled(Pris);
    Pris.First();
    // Each Delete removes the cursor's line, and the loop ends when no line of the current product
    // remains. An inactive dataset is left untouched.
    while (!Pris.IsEmpty())
        Pris.Delete();
}

ProductUse ProductUseOf(Connection &Conn, const QString &Product)
{
    // Compares the trimmed product with IDP trimmed by SQL, so blanks stored around codes do not
    // hide a use.
    const auto count = [&Conn, &Product](const char *table) {
        return Conn
            .queryValue(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE TRIM(IDP) = ?")
                            .arg(QLatin1String(table)),
                        {Product.trimmed()})
            .toInt();
    };
    // Batches come from Omg and templates from Odl.
    return {count("Omg"), count("Odl")};
}

QString ProductUseText(const QString &Product, const ProductUse &Use)
{
    return ProgramText("Produkten %1 säljs av omgångar: %2, odlingsprogram: %3. Tas den bort "
                       "får de ingen intäkt.",
                       "Product %1 is sold by batches: %2, growing programmes: %3. If it is "
                       "erased they get no income.")
        .arg(Product.trimmed())
        .arg(Use.Batches)
        .arg(Use.Templates);
}

void AttachProductRules(TMastData &Mast)
{
    // TakeTypedCode gives the product code the rule's message when none is typed.
    Mast.TbProd.BeforePost = [](Dataset &Prod) {
        TakeTypedCode(Prod, QStringLiteral("ProduktKod"),
                      ProgramText("Produktkod måste anges.", "A product code must be given."));
    };
    // The grower is warned of batches and templates that use the product before being asked.
    // Refusing the question aborts the delete, and a yes removes the price lines before the
    // product row goes.
    Mast.TbProd.BeforeDelete = [&Mast](Dataset &Prod) {
        const QString product = ProductField(Prod, "ProduktKod").AsString();
        if (const ProductUse use = ProductUseOf(Mast.ADOConn, product);
            use.Batches + use.Templates > 0)
            ShowWarning(ProductUseText(product, use));
        if (!AskYes(QStringLiteral("Ta bort Produkt och tillhörande prislinjer?")))
            throw SilentAbort{};
        DeleteProductPrices(Mast);
    };
    // When the product changes, its price lines move to the line of the current period if there is
    // one.
    Mast.TbProd.AfterScroll = [&Mast](Dataset &) {
        Dataset &Pris = Mast.TbPris;
        if (Pris.Active() && !Pris.IsEmpty())
            Pris.Locate(QStringLiteral("TmSPeriod"), CurrentPeriodText());
    };
    // The handlers capture Mast by reference, so Mast must outlive TbProd and TbPris.
    Mast.TbPris.BeforePost = [&Mast](Dataset &Pris) { PriceBeforePost(Mast, Pris); };
    Mast.TbPris.BeforeInsert = [&Mast](Dataset &Pris) { PriceBeforeInsert(Mast, Pris); };
    Mast.TbPris.AfterInsert = [&Mast](Dataset &Pris) { PriceAfterInsert(Mast, Pris); };
}

} // namespace brumeo
