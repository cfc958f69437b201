#include "devplan/omginslpform.h"

#include "core/planfile/globsettings.h"
#include "crops/dialogparts.h"
#include "devplan/data/devdatamodule.h"

#include <QLineEdit>

namespace brumeo {

FormInstance<TOmgInsLPForm> OmgInsLPForm;

TOmgInsLPForm::TOmgInsLPForm(QWidget *parent) : TOmgInsForm(parent)
{
    setObjectName(QStringLiteral("OmgInsLPForm"));
    Edit1->setToolTip(ProgramText("Dubbelklicka för att visa kalender",
                                  "Double-click to show the calendar"));
    OpenCalendarOnDoubleClick(Edit1);
    // The number is typed first.
    setTabOrder(Edit2, Edit1);
}

NewBatchAnswer TOmgInsLPForm::Ask(TDevData &Data, Dataset &Batches)
{
    data_ = &Data;
    return TOmgInsForm::Ask(Batches);
}

DataSource *TOmgInsLPForm::TemplateSource()
{
    return data_ ? &data_->OdlSrc : nullptr;
}

int TOmgInsLPForm::CropType() const
{
    return CropTypeOf(data_ ? &data_->TbKlt : nullptr);
}

QString TOmgInsLPForm::Caption() const
{
    return ProgramText("Skapa omgång (LP)", "Create batch (LP)");
}

} // namespace brumeo
