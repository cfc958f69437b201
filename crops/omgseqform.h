#pragma once

// The batch-order dialog: where a new, copied or moved batch goes in the
// plan's batch order (Omg.Rnum, 1..n over every batch of the plan). It
// lists every batch with its time-class symbol against the plan window and
// hands back the place chosen; the callers make room and renumber.

#include "crops/orderdialog.h"
#include "platform/db/dataset.h"
#include "platform/db/datasource.h"
#include "platform/ui/forminstance.h"

namespace brumeo {

class DbGrid;

class TOmgSeqForm : public OrderDialog {
    Q_OBJECT
public:
    explicit TOmgSeqForm(QWidget *parent = nullptr);

    DbGrid *DBLookupListBox1 = nullptr; // the batches by Rnum

    // Every batch of the plan, by Rnum, read-only, with the calculated
    // time-class symbol Stat. Open while the dialog is shown.
    Dataset TbOmg;
    DataSource OmgSrc;

    // Asks with the question of Mode, standing on the batch with Rnum
    // OmgSeqPos (Proposal). The answer's Pos: "Först" 1; "Sist" the last
    // Rnum + 1 (1 without batches); OK, a double click or Enter in the list
    // the Rnum of the batch chosen (OK without one: 1); "Avbryt" -1. A
    // proposal past the last batch (after the plan's last batch) is the end
    // of the order: the list shows its end with no batch chosen, and OK
    // places last until the grower chooses a batch.
    OrderAnswer Ask(OrderMode Mode, int Proposal);

protected:
    int LastPlace() const override;
    int SelectedPlace() const override;
    void FormClose() override;

private:
    void ApplyLanguage(OrderMode Mode);
    // A batch chosen (by the keys or a click) replaces a proposal past the
    // last batch.
    void ChooseBatch();

    bool afterLast_ = false; // the proposal past the last batch stands
};

extern FormInstance<TOmgSeqForm> OmgSeqForm;

} // namespace brumeo
