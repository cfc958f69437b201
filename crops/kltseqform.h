#pragma once

// The crop-order dialog: where a new, copied or moved crop goes in the
// plan's crop order (Klt.Rnum, 1..n over every crop of the plan). It lists
// every crop and one more row "Sist" and hands back the place chosen; the
// crop forms make room and renumber.

#include "crops/orderdialog.h"
#include "platform/ui/forminstance.h"

class QTreeWidget;

namespace brumeo {

class TKltSeqForm : public OrderDialog {
    Q_OBJECT
public:
    explicit TKltSeqForm(QWidget *parent = nullptr);

    QTreeWidget *ListView1 = nullptr; // "Nr", "Hg", "Kod", "Kultur", "Omg"

    // Asks with the question of Mode about the crop Code (the moved crop,
    // or the copy's code), with the row after the crop at KltSeqPos
    // (Proposal; 0 counts as 1) selected; past the end none is. The
    // answer's Pos: OK or a double click the selected row's number (the row
    // "Sist" n + 1; OK with no row selected n + 1 too); "Sist" n + 1;
    // "Först" 1; "Avbryt" -1.
    OrderAnswer Ask(OrderMode Mode, int Proposal, const QString &Code = QString());

protected:
    int LastPlace() const override;
    int SelectedPlace() const override;

private:
    void ApplyLanguage(OrderMode Mode, const QString &Code);
    void FillList();
};

extern FormInstance<TKltSeqForm> KltSeqForm;

} // namespace brumeo
