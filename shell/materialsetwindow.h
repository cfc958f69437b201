#pragma once

// "MaterialSatser": the material sets (code and name) and, in a grid, the
// articles of the current set with the quantity one planning unit uses.
// One navigator acts on the set or on its rows, whichever has the focus;
// the picker chooses a set. Closing the window stores what was typed. The
// data rules of the register hold whatever window edits it.

#include "platform/db/datasource.h"
#include "platform/ui/form.h"
#include "platform/ui/forminstance.h"

class QLabel;
class QToolButton;

namespace brumeo {

class DbEdit;
class DbGrid;
class DbMemo;
class DbNavigator;

class TMatSatsForm : public Form {
    Q_OBJECT
public:
    explicit TMatSatsForm(QWidget *parent = nullptr);

    // The navigator's source: the sets, or their rows while the grid has
    // the focus.
    DataSource ActiveSource;
    DataSource RowSrc;

    DbNavigator *DBNavigator1 = nullptr;
    QLabel *ModeLabel = nullptr;
    QToolButton *SpeedButton1 = nullptr; // opens the set list
    DbEdit *DBEdit1 = nullptr;           // set code
    DbEdit *DBEdit2 = nullptr;           // set name
    DbMemo *DBMemo1 = nullptr;           // comment of the register's current article
    DbGrid *DBGrid1 = nullptr;           // the set's rows

    void DBGrid1Enter();
    void DBGrid1Exit();
    void DBGrid1ColEnter();
    void SpeedButton1Click();

protected:
    void FormShow() override;
    void FormActivate() override;
    bool FormCloseQuery() override;

private:
    void SetLanguage();
    void ShowModeText();
    void FillArticleCodes();

    bool rowsActive_ = false;
    QLabel *codeLabel_ = nullptr, *codeNote_ = nullptr, *nameLabel_ = nullptr,
           *commentLabel_ = nullptr, *guidance_ = nullptr;
};

extern FormInstance<TMatSatsForm> MatSatsForm;

} // namespace brumeo
