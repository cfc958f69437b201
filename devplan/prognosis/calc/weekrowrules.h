#pragma once

// The rules of the line-production data module's products (TbProd) and
// their week rows (TBVeckoProd, table VeckoProd), attached to the module's
// datasets by the constructor:
//
// - Scrolling to a product announces whether its weekly production is
//   computed (VeckoAktuell).
// - A new week row takes its figures from the row the cursor stood on (all
//   0 for the product's first row, whose week is the plan's first day's,
//   a Sunday counted to the next week). With fast entry (FastWeekRows) it
//   also gets the week after that row (appended) or before it (inserted);
//   an insert is refused without a message when that week already has a
//   row, or when appending would pass the last eight periods of the time
//   axis ("Tidsaxeln slut" then). Without fast entry the week is left empty
//   for the user to type.
// - A post is cancelled without a message when the week is empty, refused
//   without a message when it is not a week, and refused with "Rad för
//   denna vecka finns redan!" when another row of the product has that
//   week. Empty prognoses become 0.
// - Calculated fields: BanBehov = SaljProg / BanProd (none for BanProd 0),
//   Saldo = ProdProg - SaljProg.
//
// Made once per line-production module, before its datasets are opened
// (the calculated fields must exist then); lives as long as the module.

#include <QObject>
#include <QString>

namespace brumeo {

class Dataset;
class TMarvoData;

class WeekRowRules : public QObject {
    Q_OBJECT

public:
    explicit WeekRowRules(TMarvoData &Data);

    // Fast entry of week rows: a new row gets the next (or previous) week.
    // Off at program start; the weekly window's "Slow"/"Fast" button flips it.
    bool FastWeekRows = false;

    // True when product Pkod has a row of week TmS.
    bool VPExist(const QString &Pkod, const QString &TmS) const;

    // The message texts of the rules.
    static QString DuplicateWeekText();
    static QString AxisEndText();

signals:
    // The product scrolled to has no computed weekly production (the
    // "Produktion EJ beräknad" label shows).
    void ProductionNotComputed(bool NotComputed);
    // A new week row got its week (shown in the status line).
    void WeekRowStarted(const QString &Week);

private:
    void TbProdAfterScroll(Dataset &Prod);
    void BeforeInsert(Dataset &Rows);
    void AfterInsert(Dataset &Rows);
    void BeforePost(Dataset &Rows);
    void CalcFields(Dataset &Rows);
    // The week after (Forward) or before the pending week; empty when that
    // week may not be made.
    QString fastWeek(bool Forward) const;
    bool pastAxisEnd(const QString &Week) const;

    TMarvoData &data_;
    // The pending row, kept from the before- to the after-insert event.
    bool first_ = false;
    bool append_ = false;
    QString week_;
    int tdag_ = 0;
    double figures_[4] = {0, 0, 0, 0}; // SaljProg, ProdProg, Salj, Prod
};

} // namespace brumeo
