#pragma once

// A line-production plan of a year (2011 unless told otherwise) on an axis
// from that year's first period on, with one period a day unless told
// otherwise (53: weeks, 12: months), lanes, crops with plants per tray,
// products and batches, and a print form whose documents go to a recorder.

#include "print/choicedialogs.h"
#include "print/core/utskrifter.h"
#include "print/marvoutskform.h"
#include "tests/support/fixtureplan.h"
#include "tests/support/printrecording.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/swedishformat.h"
#include "tests/support/tempdir.h"

#include <QSet>
#include <QStringList>

#include <memory>

namespace brumeo::test {

class LineProdPlan {
public:
    explicit LineProdPlan(int PeriodsPerYear = 366, int Year = 2011);
    ~LineProdPlan();

    void Lane(const QString &ID);
    void Crop(const QString &Lane, const QString &IDK, QVariant AntPerBratt,
              const QString &Lista = QStringLiteral("konv"));
    // Antal in thousands of plants. A crop not added yet is added with 100
    // plants a tray.
    void Batch(const QString &Lane, const QString &IDK, const QString &IDP, const QString &Start,
               const QString &End, double Antal);
    void Product(const QString &Kod, const QVariant &AntPerLada, const QVariant &Namn = {});
    void Prognosis(const QString &IDP, const QString &Week, double SaljProg);

    const PrintDocument &Doc() const { return *recorder->Document(); }
    // Text objects of a page whose text is Text.
    std::vector<const PrintObject *> Find(const QString &Text, int page = -1) const;
    const PrintObject *One(const QString &Text, int page = -1) const;
    // The texts on the same line as each object whose text is Text
    // (overlapping it from top to bottom), one list per such object; none
    // when no document was made.
    std::vector<QStringList> LinesOf(const QString &Text) const;
    // Fails the test when a message was shown.
    void ExpectNoMessage() const;

    SwedishFormatGuard swedish;
    ScriptedMessages messages;
    FixturePlan plan;
    TempDir programFolder;
    std::unique_ptr<TUtskrifter> form;
    std::shared_ptr<RecordingBackend> recorder;

private:
    TUtskrifter *previousForm_ = nullptr;
    int batches_ = 0;
    QSet<QString> crops_;
};

// The line-production printout menu and the week dialogs its buttons show,
// made for one test as the program makes them, over such a plan; the menu
// is shown.
struct LineProdMenu : LineProdPlan {
    explicit LineProdMenu(int PeriodsPerYear = 366, int Year = 2011);
    ~LineProdMenu();

    TVeckoBanValForm lanes;
    TUtskrVeckoValEnForm week;
    TUtskrVeckoValForm weeks;
    TBanUseValForm use;
    TVeckoProdValForm product;
    TMarvoUtskForm menu;
};

} // namespace brumeo::test
