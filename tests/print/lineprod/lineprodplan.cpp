/*
 * Builds a line-production plan fixture and points the global Utskrifter at its own print form,
 * whose documents go to a recording backend. The constructor lays the time axis, writes the header
 * and reloads the data module. The destructor restores the previous form. Lane, Product, Crop,
 * Batch and Prognosis each add rows to the plan, and Batch adds a crop it has not seen yet. Find,
 * One and LinesOf read text objects back from the recorded document, so a printout must have run
 * first; only LinesOf checks that a document exists.
 */
#include "tests/print/lineprod/lineprodplan.h"

#include "core/model/planloader.h"

#include <gtest/gtest.h>

namespace brumeo::test {

LineProdPlan::LineProdPlan(int PeriodsPerYear, int Year) : previousForm_(Utskrifter)
{
    // A year's plan on an axis long enough not to be warned of.
    const int perYear = PeriodsPerYear == 53 ? 52 : PeriodsPerYear == 12 ? 12 : 365;
    const int axis = PeriodsPerYear == 366 ? 731 : perYear + 110;
    plan.AddTimeAxis(Year, 1, axis, PeriodsPerYear, 1);
    plan.Header().Foretagsnamn = QStringLiteral("Banodlaren");
    plan.Header().Linjeproduktion = true;
    // One year's periods, taken from perYear and not from the axis length.
    plan.Header().PlanLength = static_cast<std::uint16_t>(perYear);
    plan.WriteHeader();
    // Read only after WriteHeader, so the data module reads the header just written.
    DataModule3->ReadAccessData();
    recorder = std::make_shared<RecordingBackend>();
    form = std::make_unique<TUtskrifter>(plan.Conn(), recorder);
    form->ProgramFolder = programFolder.path();
    // The previous global was saved in the initializer list; the destructor puts it back, so
    // fixtures can nest.
    Utskrifter = form.get();
}

LineProdPlan::~LineProdPlan()
{
    Utskrifter = previousForm_;
}

void LineProdPlan::Lane(const QString &ID)
{
    plan.AddHouseGroup(ID, QStringLiteral("Bana ") + ID);
}

void LineProdPlan::Crop(const QString &Lane, const QString &IDK, QVariant AntPerBratt,
                        const QString &Lista)
{
    // Key "lane/crop" (for example "1/SALLATSKRUKA"), which Batch uses to avoid adding the same
    // crop twice.
    crops_.insert(Lane + QLatin1Char('/') + IDK);
    const int recnum = plan.AddCrop({.HGrupp = Lane, .IDK = IDK});
    // AddCrop gets only the lane and crop code; the tray count and list are written afterwards
    // onto the row whose Recnum it returned.
    plan.Conn().execute(QStringLiteral("UPDATE Klt SET AntPerBratt = ?, Lista = ? WHERE Recnum = ?"),
                        {AntPerBratt, Lista, recnum});
}

void LineProdPlan::Batch(const QString &Lane, const QString &IDK, const QString &IDP,
                         const QString &Start, const QString &End, double Antal)
{
    // A missing crop is added first with 100 plants a tray and the default list.
    if (!crops_.contains(Lane + QLatin1Char('/') + IDK))
        Crop(Lane, IDK, 100);
    // Counted before use, so batches are named B1, B2, and so on in the order they are added.
    ++batches_;
    plan.AddBatch({.HGrupp = Lane,
                   .IDK = IDK,
                   .ID = QStringLiteral("B%1").arg(batches_),
                   .IDP = IDP,
                   .TmSStart = Start,
                   .TmSSlut = End,
                   .Antal = Antal});
}

void LineProdPlan::Product(const QString &Kod, const QVariant &AntPerLada, const QVariant &Namn)
{
    plan.Insert(QStringLiteral("Produkter"),
                {{"ProduktKod", Kod}, {"AntPerLada", AntPerLada}, {"ProduktNamn", Namn}});
}

void LineProdPlan::Prognosis(const QString &IDP, const QString &Week, double SaljProg)
{
    plan.Insert(QStringLiteral("VeckoProd"),
                {{"IDP", IDP}, {"TmSVecka", Week}, {"SaljProg", SaljProg}});
}

std::vector<const PrintObject *> LineProdPlan::Find(const QString &Text, int page) const
{
    std::vector<const PrintObject *> found;
    const PrintDocument &doc = Doc();
    for (int p = 0; p < static_cast<int>(doc.pages.size()); ++p) {
        // A page below 0 searches every page; the match is exact, with no trimming.
        if (page >= 0 && p != page)
            continue;
        for (const PrintObject &o : doc.pages[static_cast<std::size_t>(p)].objects)
            if (o.kind == PrintObjectKind::Text && o.text == Text)
                found.push_back(&o);
    }
    return found;
}

const PrintObject *LineProdPlan::One(const QString &Text, int page) const
{
    const auto found = Find(Text, page);
    // Reports a non-fatal failure unless exactly one object matches, but still returns the first
    // of several, or null when none match.
    EXPECT_EQ(found.size(), 1u) << Text.toStdString();
    return found.empty() ? nullptr : found.front();
}

std::vector<QStringList> LineProdPlan::LinesOf(const QString &Text) const
{
    std::vector<QStringList> lines;
    // An empty result instead of dereferencing a document that does not exist.
    if (!recorder->Document())
        return lines;
    for (const PrintPage &page : Doc().pages)
        for (const PrintObject &o : page.objects) {
            if (o.kind != PrintObjectKind::Text || o.text.trimmed() != Text)
                continue;
            QStringList line;
            for (const PrintObject &other : page.objects)
                if (other.kind == PrintObjectKind::Text && other.rect.top < o.rect.bottom
                    && other.rect.bottom > o.rect.top)
                    line << other.text.trimmed();
            lines.push_back(line);
        }
    return lines;
}

void LineProdPlan::ExpectNoMessage() const
{
    // The failure shows the last message's text.
    EXPECT_EQ(messages.Count(), 0)
        << (messages.Count() ? messages.Last().text.toStdString() : std::string());
}

LineProdMenu::LineProdMenu(int PeriodsPerYear, int Year) : LineProdPlan(PeriodsPerYear, Year)
{
    // The program's global dialog pointers are pointed at this fixture's members, so each button
    // opens a dialog the test can reach; the destructor clears them again.
    VeckoBanValForm = &lanes;
    UtskrVeckoValEnForm = &week;
    UtskrVeckoValForm = &weeks;
    BanUseValForm = &use;
    VeckoProdValForm = &product;
    MarvoUtskForm = &menu;
    menu.show();
}

LineProdMenu::~LineProdMenu()
{
    // The windows are hidden before their members are destroyed.
    menu.hide();
    product.hide();
    VeckoBanValForm = nullptr;
    UtskrVeckoValEnForm = nullptr;
    UtskrVeckoValForm = nullptr;
    BanUseValForm = nullptr;
    VeckoProdValForm = nullptr;
    MarvoUtskForm = nullptr;
}

} // namespace brumeo::test
