#pragma once

// "Skapa omgång": the time point and number of plants of one new batch,
// asked before a batch is made in the crop data form's batch grid when the
// plan uses growing templates. The dialog proposes, checks and hands the
// values back; the batch rules make the batch.

#include "crops/rules/cropformquestions.h"
#include "platform/ui/dialog.h"
#include "platform/ui/forminstance.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace brumeo {

class DataSource;
class Dataset;
class DbGrid;

class TOmgInsForm : public Dialog {
    Q_OBJECT
public:
    explicit TOmgInsForm(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;       // caption of the time point, by template use and periods
    QLineEdit *Edit1 = nullptr;     // the time point
    QLabel *Label2 = nullptr;       // "Antal"
    QLineEdit *Edit2 = nullptr;     // the number of plants
    QLabel *UnitLabel = nullptr;    // its unit, "1000 plantor" for pot plants
    QLabel *QuantityNote = nullptr; // where the proposed number comes from; hidden when empty
    QLabel *Label3 = nullptr;       // "Odlingsmall används"
    DbGrid *DBGrid1 = nullptr;      // the crop's template (IDK, IDP), read-only
    QPushButton *Button1 = nullptr; // "OK"
    QPushButton *Button2 = nullptr; // "Avbryt"

    // Proposes from the current row of Batches (OmgInsDataSet; the plan
    // start and 0 plants when it is empty), shows the dialog modally and
    // returns what was typed.
    NewBatchAnswer Ask(Dataset &Batches);

    // The exit checks of the two fields: false after the message when the
    // time point is not on the time axis (the text is cut to 8 characters
    // first) or the number does not read.
    bool Edit1Exit();
    bool Edit2Exit();

    // A number typed as the batch's quantity: its thousands of plants, or
    // why it cannot be one (Number false: no number at all).
    struct TypedQuantity {
        bool Number = false;
        QString Problem;
        double Thousands = 0;
    };

protected:
    // After the proposal of a showing: a dialog of another planning may
    // propose its own number (and say so in QuantityNote).
    virtual void Proposed() {}
    // Reads the text of the quantity field; here a number of thousands.
    // What cannot be read, or cannot be a batch's quantity, is handed back
    // as 0.
    virtual TypedQuantity ReadQuantity(const QString &Text) const;
    // What a dialog of the same layout for another planning changes: the
    // source of the template grid and the caption.
    virtual DataSource *TemplateSource();
    virtual QString Caption() const;
    // The crop type of the crop the batch is made for (0: none known).
    virtual int CropType() const;
    // The type of the current crop of Crops (0 without one).
    static int CropTypeOf(const Dataset *Crops);

private:
    void Propose(Dataset &Batches);
    void ApplyLanguage();
};

extern FormInstance<TOmgInsForm> OmgInsForm;

} // namespace brumeo
