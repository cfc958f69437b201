#pragma once

#include <functional>
#include <vector>

class QString;
class QWidget;

namespace brumeo {

class Dataset;
class DbGrid;

// Before a command that reads the plan from the database (a printout, the LP
// export, an area, gross-margin or budget run, a copy, a file written): the
// edits the open windows hold and have not posted yet are settled as when
// the program ends. The user is asked once; Yes posts them, No drops them.
// False when the user answered Cancel: the command then does nothing.
// Without a settler installed there is nothing to settle.
bool SettleOpenEdits();
// Installs what settles the open windows' edits (the main window, which
// knows them, at start-up); returns the previous one.
std::function<bool()> SetOpenEditsSettler(std::function<bool()> Settle);

// What the open windows hold and have not stored: rows being edited or
// inserted, and grid cells still open with typed text that their record has
// not taken (a cell opened with F2 or a click leaves its row unedited until
// the cell is left). Gathered the same way whatever starts the command that
// settles them (a click, the keyboard's menu, an accessibility action), and
// nothing is touched until Post or Drop: the grower's Cancel leaves every
// row and every open cell as it was.
class OpenEdits {
public:
    // Rows: the datasets of the plan to look at; Windows: the shown windows
    // whose own datasets (Form::EditedDatasets) and grids count too.
    OpenEdits(const std::vector<Dataset *> &Rows, const std::vector<QWidget *> &Windows);

    bool Empty() const { return rows_.empty() && cells_.empty(); }
    // Asks Question, with Yes, No and Cancel, when there is anything to
    // settle: Yes posts, No drops. False after Cancel (nothing is touched)
    // or when a post is refused; true with nothing to ask about.
    bool Settle(const QString &Question);
    // Takes the open cells' texts into their rows and posts every row. A
    // cell whose field cannot take its text stops it all, after the message,
    // with that cell open; a refused post throws as the dataset does.
    bool Post();
    // Closes the open cells without taking their texts and cancels the rows.
    void Drop();

private:
    std::vector<Dataset *> rows_;
    std::vector<DbGrid *> cells_;
};

} // namespace brumeo
