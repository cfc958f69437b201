#pragma once

// What the two product windows share ("Produktion och arbete per
// produkt"): per product and period the plan against the outcome, on three
// pages (prices and harvest, growing labour, discarded plants), with the
// buttons that recompute the planned columns of one or all products, go to
// the plan start or today, and start the labour and discard printouts.
//
// The product list is the window's own; its rows (table Utfall in the
// general edition, table Pris in line production) follow the current
// product. Plan columns are computed and shown on a light green ground;
// the outcome columns are typed, and moving through a grid steps over the
// plan and read-only columns. One navigator and the mode label follow the
// product, or the rows while a grid has the focus.

#include "platform/db/dataset.h"
#include "platform/db/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/form.h"

#include <QString>

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QToolButton;
class QHBoxLayout;

namespace brumeo {

class DbEdit;
class DbMemo;
class DbNavigator;
class PageControl;
struct ProductPrintoutCall;
class TUtskrifter;

class ProductLabourWindow : public Form {
    Q_OBJECT
public:
    // What a grid column shows.
    enum class ColumnKind {
        Period,  // the row's period, read-only
        Date,    // its date, read-only, shown in day plans only
        Plan,    // computed, read-only, on a light green ground
        Outcome, // typed
        Boxes,   // discarded pots in boxes, read-only
    };
    struct ColumnSpec {
        const char *field;
        const char *title; // Swedish
        const char *titleEn;
        ColumnKind kind;
    };
    // What differs between the two windows.
    struct Edition {
        bool lineProduction = false; // table Pris, else table Utfall
        // The current product's rows, the code its one value, and the
        // sources the rows look values up in, read for the product likewise.
        QString rowsSql;
        std::vector<std::pair<Dataset *, QString>> lookups;
        const char *rowsWord = ""; // the mode label's name of the rows
        const char *rowsWordEn = "";
        // Grid columns of the three pages.
        std::array<std::vector<ColumnSpec>, 3> columns;
        // Per grid: a column entered -> the column the cursor goes on to.
        std::array<std::map<int, int>, 3> steps;
        // The column made current when a grid is entered.
        std::array<int, 3> enterColumn{};
        // Leaving this column of the second grid goes on to the next row's
        // column wrapTo (-1: no such column).
        int wrapFrom = -1;
        int wrapTo = -1;
        // Leaving the third grid makes the product the navigator's source.
        bool productAfterThirdGrid = true;
        // Columns of rows before the plan start drawn on a silver ground;
        // empty: none.
        std::array<std::vector<int>, 3> pastColumns;
    };

    // The products ("select * from Produkter", by ProduktKod).
    Dataset TbProd;
    DataSource ProdSrc;
    // The current product's rows (read for each product), and the
    // navigator's source: the product, or the rows while a grid has the
    // focus.
    DataSource RowsSrc;
    DataSource ActiveSource;

    QLabel *StatusLine = nullptr;
    QLabel *ModeLabel = nullptr;
    QToolButton *SpeedButton1 = nullptr; // the product picker
    DbNavigator *DBNavigator1 = nullptr;
    QPushButton *Button1 = nullptr; // "Beräkna alla"
    QPushButton *Button2 = nullptr; // "Gå till " + plan start
    QPushButton *Button3 = nullptr; // "Gå till " + today's period
    QPushButton *Button4 = nullptr; // "Arbetsutskrift"
    QPushButton *Button5 = nullptr; // "Beräkna " + product code
    QPushButton *Button6 = nullptr; // "Kastutskrift"
    DbEdit *EditProduktKod = nullptr;
    DbEdit *EditProduktNamn = nullptr;
    DbMemo *MemoBeskrivning = nullptr;
    DbEdit *EditAntPerLada = nullptr;
    PageControl *PageControl1 = nullptr;
    std::array<QWidget *, 3> TabSheets{};
    DbGrid *DBGrid1 = nullptr; // "Pris och skörd"
    DbGrid *DBGrid2 = nullptr; // "Odlingsarbete"
    DbGrid *DBGrid3 = nullptr; // "Kastade"
    DbMemo *DBMemo2 = nullptr; // "Kommentar" of a discard row

    // The rows of the current product.
    Dataset &Rows() const { return *rows_; }
    // Opens the window's datasets (before it is shown); closing the window
    // closes them.
    virtual void OpenDatasets();

    // ---- Commands ----
    void Button1Click(); // recompute every product
    void Button2Click(); // to the plan start's row
    void Button3Click(); // to today's row
    void Button4Click(); // labour printout
    void Button5Click(); // recompute the current product
    void Button6Click(); // discard printout
    void SpeedButton1Click();

    // The current product's code, empty when there is none.
    QString CurrentProduct() const;
    // The current row's period, empty when the product has no rows.
    QString CurrentPeriod() const;
    // Puts the rows' cursor on the period's row; false when it has none.
    bool LocatePeriod(const QString &Period);

protected:
    std::vector<Dataset *> EditedDatasets() override;
    explicit ProductLabourWindow(QWidget *parent);
    ~ProductLabourWindow() override;
    // Called by the window's constructor once its datasets are set up.
    void Attach(Dataset &rows, Edition edition);

    // The row of the buttons; a window adds its own.
    QHBoxLayout *ButtonRow = nullptr;

    using PrintoutEntry = std::function<void(TUtskrifter &, const ProductPrintoutCall &)>;
    // The labour and discard printouts of the window's edition.
    virtual const PrintoutEntry &LabourPrintout() const = 0;
    virtual const PrintoutEntry &DiscardPrintout() const = 0;
    // Titles of the growing-labour page (StartArb, KrukArb, GlesArb) for a
    // day plan or another plan.
    virtual std::array<ColumnSpec, 3> GrowingTitles(bool dayPlan) const = 0;
    // Texts that follow the program language.
    virtual void SetLanguage();

    void FormShow() override;
    void FormActivate() override;
    void FormClose() override;

    // Shown at once in the window's status line.
    void SetStatus(const QString &text);
    // Says that the command on this button is not part of the program yet.
    static void NotAvailable(const QPushButton *button);
    // Runs a printout through the print form.
    static void RunPrintout(const PrintoutEntry &entry, const ProductPrintoutCall &call);
    // Before the planned columns are refreshed: the open windows' edits
    // settled as the grower answers (nothing when Cancel), then the period
    // the rows stand on (today's when none); afterwards the rows are read
    // again and stand on that period (in line production on the one after
    // it).
    std::optional<QString> PeriodBeforeRefresh();
    void ShowRefreshedRows(const QString &period);

private:
    void BuildGrids();
    void GridEnter(int grid);
    void GridExit(int grid);
    void ColumnEnter(int grid);
    void ShowModeText();
    void ProductScrolled();
    // Reads the current product's rows (and their lookup sources) when
    // they show another product or Reread is set.
    void FollowProduct(bool Reread);
    void CalcFields(Dataset &rows);
    // Recomputes (one product, or all when Product is empty), then requeries
    // the rows and goes back to the period the cursor was on.
    void Recompute(const QString &Product);

    QLabel *kodLabel_ = nullptr;
    QLabel *namnLabel_ = nullptr;
    QLabel *perLadaLabel_ = nullptr;
    QLabel *beskrivningLabel_ = nullptr;
    QLabel *commentLabel_ = nullptr;
    Dataset *rows_ = nullptr;
    Edition edition_;
    std::array<DbGrid *, 3> grids_{};
    bool rowsActive_ = false;
    int leftColumn_ = -1; // the column the second grid's cursor left last
};

} // namespace brumeo
