// The modal dialogs the crop form asks stand over it: while each shows, the
// crop form is its parent (so that it is on top of the form under any
// window manager or none), the second time as the first, and afterwards it
// is free again, so that it never goes with the form.

#include "core/planfile/planheader.h"
#include "core/time/periods.h"
#include "core/time/timeaxis.h"
#include "crops/kultform.h"
#include "crops/omginsform.h"
#include "crops/orderdialog.h"
#include "platform/ui/pagecontrol.h"
#include "tests/shell/endtoendfixture.h"
#include "tests/support/modalscript.h"

#include <QPushButton>

namespace brumeo::test {
namespace {

class CropFormDialogsTest : public EndToEndTest {
protected:
    void TearDown() override
    {
        if (KultForm)
            KultForm->hide();
        EndToEndTest::TearDown();
    }
};

TEST_F(CropFormDialogsTest, BatchInsertsAndThePrintoutPeriodStandOverTheCropForm)
{
    MenuNewPlan(QStringLiteral("Ros.teu"));
    Connection &c = MastData->ADOConn;
    const int start = PeriodTextToIndex(PeriodCodeToText(Gnd.PlanStart));
    const auto at = [start](int steps) { return TimeAxis[start + steps].TmSW.trimmed(); };
    // A crop with a template of two rows of two periods and one batch.
    c.execute(QStringLiteral("INSERT INTO Klt (Rnum, HGrupp, IDK, Namn, Sista, KulturTyp) "
                             "VALUES (1, '0', 'ROS', 'Rosor', 2, 1)"));
    c.execute(QStringLiteral("INSERT INTO Odl (HGrupp, IDK, IDP, Start, Slut, Utfall) "
                             "VALUES ('0', 'ROS', '', 1, 2, 100)"));
    const QVariant odl = c.queryValue(QStringLiteral("SELECT Recnum FROM Odl"));
    for (int row = 1; row <= 2; ++row)
        c.execute(QStringLiteral("INSERT INTO OdlRad (OdlRnum, HGrupp, IDK, OmgNr, RadNr, Frm1, "
                                 "Tom1, Vec1) VALUES (?, '0', 'ROS', 0, ?, 1, 53, 2)"),
                  {odl, row});
    c.execute(QStringLiteral("INSERT INTO Omg (Rnum, HGrupp, IDK, ID, OmgNr, TmSStart, TmSSlut, "
                             "Antal, Utfall) VALUES (1, '0', 'ROS', 'B1', 1, ?, ?, 1, 100)"),
              {at(2), at(6)});
    Gnd.MallTyp = 1;
    WritePlanHeader();
    // The plan read again with its batch.
    Menu("CloseDBMenuChoice");
    MainForm->RecentList[0]->trigger();
    Menu("Kulturdata1");
    ASSERT_TRUE(QTest::qWaitForWindowActive(KultForm, 2000));

    QStringList shown;
    std::vector<Dialog *> dialogs;
    const auto className = [](const QWidget *w) {
        return w ? QString::fromLatin1(w->metaObject()->className()).section(QStringLiteral("::"), -1)
                 : QStringLiteral("nothing");
    };
    const auto note = [&](Dialog &d) {
        shown << className(&d) + QStringLiteral(" over ") + className(d.parentWidget());
        dialogs.push_back(&d);
    };
    {
        ModalScript script;
        for (int batch = 2; batch <= 3; ++batch) {
            script
                .Then([&, batch](Dialog &d) {
                    note(d);
                    auto *ask = qobject_cast<TOmgInsForm *>(&d);
                    ASSERT_NE(ask, nullptr);
                    ask->Edit1->setText(at(10 * batch));
                    ask->Edit2->setText(QStringLiteral("1000"));
                    ask->Button1->click();
                })
                .Then([&](Dialog &d) {
                    note(d);
                    auto *order = qobject_cast<OrderDialog *>(&d);
                    ASSERT_NE(order, nullptr);
                    order->ButtonLast->click();
                });
        }
        KultForm->Pages->SetActivePage(KultForm->TabSheet5);
        for (int batch = 2; batch <= 3; ++batch)
            KultForm->DBNavigator2->Button(NavigateBtn::Insert)->click();
        // The template's check list asks for its period.
        script.Then([&](Dialog &d) {
            note(d);
            d.PressButton(ModalResult::Cancel);
        });
        KultForm->Button13->click();
        ASSERT_EQ(script.PendingSteps(), 0);
    }
    ASSERT_EQ(messages_->Count(), 0) << Boxes();
    EXPECT_EQ(Rows(QStringLiteral("Omg")), 3);
    EXPECT_EQ(shown.join(u'|').toStdString(),
              "TOmgInsForm over TKultForm|TOmgSeqForm over TKultForm|"
              "TOmgInsForm over TKultForm|TOmgSeqForm over TKultForm|"
              "TUtskrValForm over TKultForm");
    for (Dialog *dialog : dialogs)
        EXPECT_EQ(dialog->parentWidget(), nullptr) << dialog->metaObject()->className();
}

} // namespace
} // namespace brumeo::test
