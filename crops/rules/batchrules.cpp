#include "crops/rules/batchrules.h"

#include "core/db/batchquantityunits.h"
#include "core/db/maindatamodule.h"
#include "crops/rules/batchfields.h"
#include "crops/rules/batchinsertrules.h"
#include "crops/rules/batchpostrules.h"
#include "crops/rules/batchrowrules.h"
#include "crops/rules/plandatamarks.h"
#include "platform/db/silentabort.h"

namespace brumeo {

void AttachBatchRules(TMastData &Mast)
{
    TMastData *mast = &Mast;
    AddBatchCalculatedFields(Mast);
    AddBatchRowFields(Mast);
    for (Dataset *ds : {&Mast.TbOmg, &Mast.TbAllaOmg}) {
        ds->BeforeInsert = [mast](Dataset &d) { TbOmgBeforeInsert(*mast, d); };
        ds->AfterInsert = [mast](Dataset &d) { TbOmgAfterInsert(*mast, d); };
        ds->BeforePost =
            MarkingAhead(CropDataChange::Post, [mast](Dataset &d) { TbOmgBeforePost(*mast, d); });
        ds->AfterPost = [mast](Dataset &d) { TbOmgAfterPost(*mast, d); };
        ds->BeforeScroll = TbOmgBeforeScroll;
        ds->AfterScroll = [mast](Dataset &d) { TbOmgAfterScroll(*mast, d); };
        ds->AfterOpen = TbOmgAfterOpen;
        ds->BeforeDelete = MarkingAhead(CropDataChange::Delete,
                                        [mast](Dataset &d) { TbOmgBeforeDelete(*mast, d); });
        ds->AfterDelete = [mast](Dataset &d) { TbOmgAfterDelete(*mast, d); };
        ds->OnCalcFields = [mast](Dataset &d) { TbOmgCalcFields(*mast, d); };
        // A quantity no batch can hold is refused where it is typed.
        ds->DefineField(QStringLiteral("Antal")).EntryRule = [mast, ds](const QString &text,
                                                                      const QString &caption) {
            return TypedAntalProblem(mast->ADOConn, *ds, text, caption);
        };
    }
    // The planning page lists the batches of every crop of the house group:
    // each quantity in its crop type's unit, named ("1 500 st", "0,012 ha").
    ShowBatchQuantityUnits(Mast.TbAllaOmg);
    for (Dataset *ds : {&Mast.TbOmgR, &Mast.TbAllaOmgR}) {
        ds->BeforeInsert = TbOmgRBeforeInsert;
        // A batch has a row for each work row of its crop: its rows go with
        // the batch and with the work row, never one by one in a grid.
        ds->BeforeDelete = [](Dataset &) { throw SilentAbort{}; };
        AttachBatchRowPostRules(Mast, *ds);
        ds->BeforeScroll = TbOmgRBeforeScroll;
        ds->AfterScroll = [mast](Dataset &d) { TbOmgRAfterScroll(*mast, d); };
        ds->OnCalcFields = [mast](Dataset &d) { TbOmgRCalcFields(*mast, d); };
    }
    Mast.TbOmgPris.OnCalcFields = [mast](Dataset &d) { TbOmgPrisCalcFields(*mast, d); };
}

} // namespace brumeo
