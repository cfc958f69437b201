#pragma once

// "Radera omgångar": the range of start periods whose batches of one crop
// are to be deleted. The dialog proposes the current batch's start and the
// start of the crop's last batch, offers buttons for the crop's first and
// last batch, the plan start and the current batch, and hands the two
// period texts back; the crop form deletes.

#include "platform/ui/dialog.h"
#include "platform/ui/forminstance.h"

#include <QString>

class QLabel;
class QPushButton;

namespace brumeo {

class MaskEdit;

// Which crop form asks (OmgDelCaller): the line-production form counts
// in days, the development-time planning forms name the crop in the
// caption.
enum class DeleteCaller { KultForm, LpKultForm, MarvoKultForm };

struct BatchDeleteRequest {
    DeleteCaller Caller = DeleteCaller::KultForm;
    QString HGrupp{}; // the crop's key: house group and code
    QString IDK{};
    // The caller's batch dataset is empty: the dialog ends at once,
    // cancelled.
    bool NoBatches = false;
    // TmsStart of the caller's current batch ("Aktuell"): for the
    // development-time forms from their lane view or their batches, by
    // OmgDelSource.
    QString CurrentStart{};
};

struct BatchDeleteAnswer {
    bool ok = false;
    QString First; // from this start period
    QString Last;  // to this start period
};

class TOmgDelForm : public Dialog {
    Q_OBJECT
public:
    explicit TOmgDelForm(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr; // "Fr.o.m startvecka"
    MaskEdit *MaskEdit1 = nullptr;
    QPushButton *Button3 = nullptr; // "Första"
    QPushButton *Button4 = nullptr; // "Första i plan"
    QPushButton *Button5 = nullptr; // "Aktuell"
    QLabel *Label2 = nullptr;       // "T.o.m startvecka"
    MaskEdit *MaskEdit2 = nullptr;
    QPushButton *Button6 = nullptr; // "Första"
    QPushButton *Button7 = nullptr; // "Första i plan"
    QPushButton *Button8 = nullptr; // "Aktuell"
    QPushButton *Button9 = nullptr; // "Sista"
    QPushButton *Button1 = nullptr; // "OK"
    QPushButton *Button2 = nullptr; // "Avbryt"

    BatchDeleteAnswer Ask(const BatchDeleteRequest &Request);

protected:
    // OK: a range the deletion would refuse (a period that is none, the
    // last before the first, no batch of the crop starting in it) is
    // refused here, the dialog left open on the field to mend.
    bool FormCloseQuery() override;

private:
    void ApplyLanguage(DeleteCaller Caller);
    // TmsStart of the crop's first and last batch in the batch order.
    void ReadCropRange(const BatchDeleteRequest &Request);

    BatchDeleteRequest request_;
    QString firstStart_;
    QString lastStart_;
    QString currentStart_;
};

extern FormInstance<TOmgDelForm> OmgDelForm;

} // namespace brumeo
