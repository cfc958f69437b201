#pragma once

// The two outputs of the work-list walk: the printed document (of the
// weekly and of the special work list) on the print form, and the CSV file
// of the weekly work list.

#include "print/crop/cropcells.h"
#include "print/economic/csvtext.h"
#include "print/work/worklistwalk.h"

#include <QString>

#include <utility>
#include <vector>

namespace brumeo {

class TUtskrifter;

enum class WorkListKind { Weekly, Special };

// Writes pages of at most about 50 lines, each with the list's heading;
// the first line after a heading repeats its period. The weekly list ends
// each period with its tending line and its sums, the special list only
// adds the period's sums to the range totals.
class WorkListDocument : public WorkListWriter {
public:
    WorkListDocument(TUtskrifter &form, WorkListKind kind, const QString &title);

    // The heading of the first page.
    void Start();
    void StartPeriod(int Index) override;
    void StartBatch() override;
    void Line(const WorkBatchCells &Batch, const WorkLine &Line) override;
    void TaskLineEnd(double Nattemp, double PreviousNattemp, double Tractor) override;
    void EndPeriod(int Index, const WorkPeriodSums &Sums) override;
    // The range total line under the last period.
    void Finish(const QString &FromText, const QString &ToText);

private:
    void Heading();
    // One line of headings: each text in its width, fitted to the page.
    void HeadingLine(const std::vector<std::pair<double, QString>> &Cells);
    void Rule();
    void Hours(double value);

    TUtskrifter &form_;
    CropCells cells_;
    WorkListKind kind_;
    QString title_;
    int SidaNr_ = 0;
    int lines_ = 0;
    QString periodText_;
    bool periodHasLine_ = false;
    double totalAvailable_ = 0, totalCulture_ = 0, totalHarvest_ = 0, totalTractor_ = 0;
};

// The weekly work list as ";"-separated lines: a header line, then per
// period the lines the document lists (moves, tasks, sales, routine work)
// and its tending line.
class WorkListCsv : public WorkListWriter {
public:
    WorkListCsv();
    void StartPeriod(int Index) override;
    void Line(const WorkBatchCells &Batch, const WorkLine &Line) override;
    void TaskLineEnd(double Nattemp, double PreviousNattemp, double Tractor) override;
    void ContinuousLineEnd() override;
    void EndPeriod(int Index, const WorkPeriodSums &Sums) override;
    const QByteArray &Bytes() const { return csv_.Bytes(); }

private:
    void EndLine();
    CsvText csv_;
    QString periodText_;
    bool lineOpen_ = false;
};

// The night temperature of a task line: "18°" for the first, "18° >20°"
// for a change.
QString NightTemperatureText(double Nattemp, double PreviousNattemp);
// Whether the production type lists temperatures (else tractor hours).
bool ListsTemperature(int Produktionstyp);

} // namespace brumeo
