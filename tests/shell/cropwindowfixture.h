#pragma once

// The crop window of the installed program, opened from the menu on a page
// of the grower's choice, and the crop and template a test starts from.

#include "crops/kultform.h"
#include "crops/omginsform.h"
#include "platform/ui/pagecontrol.h"
#include "tests/shell/endtoendfixture.h"
#include "tests/support/modalscript.h"

#include <QLineEdit>

namespace brumeo::test {

class CropWindowTest : public EndToEndTest {
protected:
    void TearDown() override
    {
        if (KultForm)
            KultForm->hide();
        EndToEndTest::TearDown();
    }
    // The crop window shown on Page.
    void ShowCropForm(QWidget *TKultForm::*Page)
    {
        Menu("Kulturdata1");
        ASSERT_TRUE(QTest::qWaitForWindowActive(KultForm, 2000));
        KultForm->Pages->SetActivePage((*KultForm).*Page);
    }
    // Types into a field that has the focus (an empty text clears it), then
    // moves the focus on.
    static void TypeAndLeave(QLineEdit *edit, const QString &text, QWidget *next)
    {
        edit->setFocus();
        edit->selectAll();
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Delete);
        else
            QTest::keyClicks(edit, text);
        next->setFocus();
    }
    // A batch made from the crop's template through the batch navigator's
    // insert: the new-batch dialog answered with its time point and number
    // of plants.
    static void InsertBatchFromTemplate(const QString &Start, const QString &Plants)
    {
        ModalScript script;
        script.Then([&](Dialog &d) {
            auto &ask = static_cast<TOmgInsForm &>(d);
            ask.Edit1->setText(Start);
            ask.Edit2->setText(Plants);
            ask.Button1->click();
        });
        KultForm->DBNavigator2->Button(NavigateBtn::Insert)->click();
        EXPECT_EQ(script.PendingSteps(), 0);
    }
    // Crop ROS with three work rows, stored in the plan.
    static void StoreCrop()
    {
        Connection &c = MastData->ADOConn;
        c.execute(QStringLiteral("INSERT INTO Klt (Rnum, HGrupp, IDK, Namn, Sista, KulturTyp) "
                                 "VALUES (1, '0', 'ROS', 'Rosor', 3, 1)"));
        for (int r = 1; r <= 3; ++r)
            c.execute(QStringLiteral("INSERT INTO ArbRad (HGrupp, IDK, RadNr, Mom) "
                                     "VALUES ('0', 'ROS', ?, 'Rad')"),
                      {r});
    }
    // Crop ROS with three work rows and a growing template of three empty
    // rows, stored in the plan.
    static void StoreCropWithTemplate()
    {
        StoreCrop();
        Connection &c = MastData->ADOConn;
        c.execute(QStringLiteral("INSERT INTO Odl (HGrupp, IDK, OmgNr, IDP, Start, Slut) "
                                 "VALUES ('0', 'ROS', 1, '', 1, 3)"));
        const int odl = c.queryValue(QStringLiteral("SELECT Recnum FROM Odl")).toInt();
        for (int r = 1; r <= 3; ++r)
            c.execute(
                QStringLiteral("INSERT INTO OdlRad (OdlRnum, HGrupp, IDK, OmgNr, RadNr, RefRad) "
                               "VALUES (?, '0', 'ROS', 1, ?, ?)"),
                {odl, r, r});
    }
};

} // namespace brumeo::test
