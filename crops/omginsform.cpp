/*
 * Runs the dialog that asks the time point and plant count of one new batch. Ask sets the
 * captions, points the template grid at its source, proposes from the current batch row and shows
 * the dialog modally, while exit validators check each field as focus leaves it. The virtual
 * TemplateSource, Caption, CropType, ReadQuantity and Proposed let a dialog of the same layout for
 * another planning change the grid's source, the caption, the unit and the proposed number. The
 * answer carries Antal 0 whenever the quantity text does not read as an accepted quantity.
 */
#include "crops/omginsform.h"

#include "core/db/maindatamodule.h"
#include "core/messages.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "core/time/periodentry.h"
#include "core/time/periodmessages.h"
#include "core/time/periods.h"
#include "crops/dialogparts.h"
#include "crops/rules/batchproposals.h"
#include "crops/rules/workrowlayout.h"
#include "platform/db/dataset.h"
#include "platform/text/typednumber.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/proposedtext.h"
#include "platform/ui/validateonexit.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace brumeo {

FormInstance<TOmgInsForm> OmgInsForm;

TOmgInsForm::TOmgInsForm(QWidget *parent) : Dialog(parent)
{
    setObjectName(QStringLiteral("OmgInsForm"));
    Label1 = new QLabel(this);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Label1->setBuddy(Edit1);
    Label2 = new QLabel(this);
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Label2->setBuddy(Edit2);
    UnitLabel = new QLabel(this);
    UnitLabel->setObjectName(QStringLiteral("UnitLabel"));
    QuantityNote = new QLabel(this);
    QuantityNote->setObjectName(QStringLiteral("QuantityNote"));
    QuantityNote->setWordWrap(true);
    // Propose clears and hides the note at every showing, so only an override of Proposed can show
    // it.
    QuantityNote->hide();
    Label3 = new QLabel(this);
    DBGrid1 = new DbGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->SetReadOnly(true);
    DBGrid1->setTabKeyNavigation(false); // Tab leaves the list
    DbGridColumn crop, product;
    crop.FieldName = QStringLiteral("IDK");
    product.FieldName = QStringLiteral("IDP");
    DBGrid1->SetColumns({crop, product});
    DBGrid1->setMaximumHeight(120);

    auto *grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(Edit1, 0, 1);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(Edit2, 1, 1);
    grid->addWidget(UnitLabel, 1, 2);
    grid->addWidget(QuantityNote, 2, 0, 1, 3);
    grid->addWidget(Label3, 3, 0, 1, 3);
    grid->addWidget(DBGrid1, 4, 0, 1, 3);
    grid->addLayout(OkCancelRow(*this, Button1, Button2), 5, 0, 1, 3);
    setTabOrder(Edit1, Edit2);
    setTabOrder(Edit2, DBGrid1);
    setTabOrder(DBGrid1, Button1);
    setTabOrder(Button1, Button2);

    ExitValidator::Attach(Edit1, [this] { return Edit1Exit(); });
    ExitValidator::Attach(Edit2, [this] { return Edit2Exit(); });
    ApplyLanguage();
}

DataSource *TOmgInsForm::TemplateSource()
{
    return MastData ? &MastData->OdlSrc : nullptr;
}

int TOmgInsForm::CropTypeOf(const Dataset *Crops)
{
    // A missing, closed or empty dataset, or a null KulturTyp, gives 0.
    if (!Crops || !Crops->Active() || Crops->IsEmpty())
        return 0;
    const Field &type = Crops->FieldByName(QStringLiteral("KulturTyp"));
    return type.IsNull() ? 0 : type.AsInteger();
}

int TOmgInsForm::CropType() const
{
    return CropTypeOf(MastData ? &MastData->TbKlt : nullptr);
}

QString TOmgInsForm::Caption() const
{
    return ProgramText("Skapa omgång", "Create batch");
}

void TOmgInsForm::ApplyLanguage()
{
    setWindowTitle(Caption());
    Label2->setText(ProgramText("Antal", "Number"));
    // The quantity is counted in thousands: the unit stands beside it.
    UnitLabel->setText(BatchQuantityUnit(CropType(), GlobSettings.EngelskText));
    Label3->setText(ProgramText("Odlingsmall används", "Growing template used"));
    Button2->setText(ProgramText("Avbryt", "Cancel"));
}

void TOmgInsForm::Propose(Dataset &Batches)
{
    // With no current row, ProposedBatchPeriod gets empty start and end texts and the quantity
    // proposed is 0.
    const bool empty = !Batches.Active() || Batches.IsEmpty();
    // ProposalFromEnd decides from the template use Gnd.MallTyp whether the batch's end or its
    // start is the basis of the proposal.
    Edit1->setText(ProposedBatchPeriod(
        empty, ProposalFromEnd(Gnd.MallTyp),
        empty ? QString() : Batches.FieldByName(QStringLiteral("TmSStart")).AsString(),
        empty ? QString() : Batches.FieldByName(QStringLiteral("TmSSlut")).AsString()));
    Edit2->setText(
        PlantCountText(empty ? 0.0 : Batches.FieldByName(QStringLiteral("Antal")).AsFloat()));
    Label1->setText(NewBatchTimeLabel(Gnd.MallTyp, Gnd.PeriodsPerYear));
    QuantityNote->clear();
    QuantityNote->hide();
    // Called last, after the base proposal has filled Edit2 and hidden the note, so an override
    // may replace the number and show QuantityNote.
    Proposed();
}

NewBatchAnswer TOmgInsForm::Ask(Dataset &Batches)
{
    ApplyLanguage();
    // The grid's source is set only when it differs; with no source the grid keeps the one it had.
    if (DataSource *source = TemplateSource(); source && DBGrid1->GetDataSource() != source)
        DBGrid1->SetDataSource(source);
    Propose(Batches);
    // The time point is typed at once over the proposal, and Return takes
    // it: keys typed before the dialog is seen never go to a button.
    Edit1->setFocus(Qt::OtherFocusReason);
    FocusProposedText(*Edit1);
    // The whole proposal is selected, so the first key typed replaces it.
    Edit1->selectAll();
    NewBatchAnswer answer;
    answer.ok = ShowModal() == ModalResult::Ok;
    answer.TmS = Edit1->text();
    const TypedQuantity antal = ReadQuantity(Edit2->text());
    // A text that is no number gives 0, and so does a number BatchQuantityProblem refuses; only a
    // number with no problem hands its thousands back.
    answer.Antal = antal.Number && antal.Problem.isEmpty() ? antal.Thousands : 0;
    return answer;
}

TOmgInsForm::TypedQuantity TOmgInsForm::ReadQuantity(const QString &Text) const
{
    TypedQuantity q;
    // ReadTypedNumber reports whether the text is a number and stores it in Thousands; a
    // non-number leaves Problem empty, which is why callers check Number as well.
    q.Number = ReadTypedNumber(Text, q.Thousands);
    if (q.Number)
        q.Problem = BatchQuantityProblem(q.Thousands, Label2->text());
    return q;
}

bool TOmgInsForm::Edit1Exit()
{
    // The one reading of a typed period: a text that is no period of the
    // axis is refused naming the field and the text, never cut to one.
    const TypedPeriod typed = ReadTypedPeriod(Edit1->text(), ControlCaption(*Edit1));
    // Accepted only when the reading is not refused and gave a text; the read text replaces what
    // was typed. An empty reading without refusal gets the undefined-period message instead.
    if (!typed.Refused() && !typed.Text.isEmpty()) {
        Edit1->setText(typed.Text);
        return true;
    }
    ShowWarning(typed.Refused() ? typed.Problem : UndefinedPeriodMessage());
    return false;
}

bool TOmgInsForm::Edit2Exit()
{
    const TypedQuantity antal = ReadQuantity(Edit2->text());
    if (antal.Number) {
        // A quantity no batch can hold is refused as letters are, and the
        // text stays for correction.
        if (!antal.Problem.isEmpty()) {
            SystemMessageBox(antal.Problem + QLatin1Char('.'),
                             ProgramText("Felaktigt värde", "Invalid value"));
            return false;
        }
        // The accepted quantity is written back in PlantCountText's form, the form Propose writes
        // as well.
        Edit2->setText(PlantCountText(antal.Thousands));
        return true;
    }
    // The words of the refusal, and which sign the number is read with.
    SystemMessageBox(
        ProgramText("Antal måste vara ett numeriskt värde!", "Number must be a numeric value!")
            + QLatin1Char(' ') + DecimalSignSentence(),
        ProgramText("Felaktigt tecken", "Invalid character"));
    return false;
}

} // namespace brumeo
