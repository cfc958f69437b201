#pragma once

// The slack area of the houses window. The crop data's area calculation
// ("Beräkna maxantal" among others) puts whatever the batches need beyond
// their chosen houses into the plan's last house (the highest number) and
// rewrites that house's net area to its peak need: a real house put last
// would lose its net area and let batches be placed that do not fit. The
// window names that house in a note under its grid, shades its row and
// says so on the house's own page.

#include "platform/db/datasource.h"

#include <QString>

class QColor;
class QLabel;

namespace brumeo {

struct DbGridCellColors;

// "Slaskyta: nr 4 S (Slask) ..." of the house Nr, ID, Namn; in the program's
// language.
QString SlackHouseNote(int Nr, const QString &ID, const QString &Namn);
// What the house's own page says when it shows the slack area.
QString SlackHousePageNote();

// Follows the houses of a data source: which row is the slack house, shown
// in the two labels (Page only while the current row is that house).
class SlackHouseMarks : public DataLink {
public:
    SlackHouseMarks(DataSource &Houses, QLabel &Note, QLabel &Page);

    // The dataset row of the slack house; -1 without houses.
    int Row() const { return row_; }
    // A cell of the houses grid: the slack house's row shaded when not
    // selected.
    void Colour(int Row, bool Selected, DbGridCellColors &Colors) const;

    void ActiveChanged() override { Update(); }
    void DataSetChanged() override { Update(); }
    void DataSetScrolled() override { ShowPage(); }
    void RecordChanged(Field *) override { Update(); }

private:
    void Update();
    void ShowPage();

    QLabel &note_;
    QLabel &page_;
    int row_ = -1;
};

} // namespace brumeo
