#pragma once

// The installed program in a temporary folder: the staged program folder
// (template database, seed lists, climate files) copied in, the forms
// started as the program starts them and the main window shown; menu items
// triggered by name.

#include "core/db/maindatamodule.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "core/time/periods.h"
#include "core/time/timeaxis.h"
#include "platform/db/connection.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbnavigator.h"
#include "shell/housegroupform.h"
#include "shell/housesform.h"
#include "shell/mainform.h"
#include "shell/settingsform.h"
#include "shell/startup.h"
#include "shell/timeaxisform.h"
#include "tests/shell/shellfixture.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <QToolButton>

#include <string>

namespace brumeo::test {

// Types Text into the control with the focus, character by character, as
// key events that carry their text (Swedish letters too).
inline void TypeText(const QString &Text)
{
    for (const QChar ch : Text) {
        QWidget *target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(target, &press);
        QApplication::sendEvent(target, &release);
    }
}

class EndToEndTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        const QString app = QStringLiteral(BRUMEO_APP_DIR);
        ASSERT_TRUE(QFileInfo(QDir(app).filePath(QStringLiteral("planmall.mdb"))).isFile())
            << "the program folder is not staged";
        CopyInstallation(app, Dir());
        // Started as the program starts: the forms, then the main window shown.
        StartProgram();
        MainForm->show();
    }
    void TearDown() override
    {
        for (Form *form : std::initializer_list<Form *>{Ytor, TidForm, SettingsForm, HusGruppForm})
            if (form)
                form->hide();
        ShellFixture::TearDown();
    }
    // Ends the program and starts it again: what it knows afterwards comes
    // from the files of the program folder.
    void Restart()
    {
        DestroyForms();
        StartAgain();
    }
    // Starts the program again after it ended (DestroyForms, as at the end
    // of main), with nothing in memory from before.
    void StartAgain()
    {
        GlobSettings = DefaultGlobSettings();
        PlanFile.clear();
        DbFile.clear();
        Gnd = GndType{};
        SetTimeAxisCount(0);
        StartProgram();
        MainForm->show();
    }
    void Menu(const char *name)
    {
        QAction *item = MainForm->MenuItem(QString::fromLatin1(name));
        ASSERT_NE(item, nullptr) << name;
        item->trigger();
    }
    // File > New of a plan named Name in the program folder; the header's path.
    QString MenuNewPlan(const QString &name)
    {
        AnswerFileDialogs({File(name)});
        Menu("FileNew");
        return File(name);
    }
    int Rows(const QString &table) const
    {
        return MastData->ADOConn.queryValue(QStringLiteral("SELECT COUNT(*) FROM ") + table)
            .toInt();
    }
    // Every box shown so far, for a failure message.
    std::string Boxes() const
    {
        std::string all;
        for (const MessageRequest &box : messages_->Shown())
            all += "[" + box.caption.toStdString() + "] " + box.text.toStdString() + "\n";
        return all;
    }
    // A crop (ROS, one work row) with one batch (V10, 2000 plants) from two
    // periods after the plan's start for four periods; the start's index
    // on the time axis.
    int AddCropWithBatch()
    {
        Connection &db = MastData->ADOConn;
        db.execute(QStringLiteral("INSERT INTO Klt (HGrupp, IDK, Namn, KulturTyp, Rnum) "
                                  "VALUES ('0', 'ROS', 'Rosor', 1, 1)"));
        db.execute(QStringLiteral("INSERT INTO ArbRad (HGrupp, IDK, RadNr, Yta, Skord, Ettor) "
                                  "VALUES ('0', 'ROS', 1, 10, 100, 100)"));
        const int start = PeriodCodeToIndex(Gnd.PlanStart) + 2;
        db.execute(QStringLiteral(
                       "INSERT INTO Omg (HGrupp, IDK, ID, Rnum, Antal, Utfall, TmSStart, TmSSlut, "
                       "TmSUtv0, TmSUtv9) VALUES ('0', 'ROS', 'V10', 1, 2, 100, ?, ?, ?, ?)"),
                   {TimeAxis[start].TmSW, TimeAxis[start + 4].TmSW, TimeAxis[start].TmSW,
                    TimeAxis[start + 4].TmSW});
        return start;
    }
    // The batch of AddCropWithBatch, from slot Start, gets its row and
    // sells its harvest as product "P" at 10: the LP export has a margin to
    // choose by.
    static void SellTheBatch(int Start)
    {
        Connection &db = MastData->ADOConn;
        db.execute(QStringLiteral("INSERT INTO Produkter (ProduktKod) VALUES ('P')"));
        for (int i = Start; i <= Start + 4; ++i)
            db.execute(QStringLiteral("INSERT INTO Pris (ProduktKod, TmSPeriod, Pris1, Pris2) "
                                      "VALUES ('P', ?, 10, 10)"),
                       {TimeAxis[i].TmSW});
        db.execute(QStringLiteral("UPDATE Omg SET IDP = 'P' WHERE Rnum = 1"));
        db.execute(QStringLiteral("INSERT INTO OmgRad (OmgRnum, HGrupp, IDK, OmgNr, RadNr, RefRad, "
                                  "TmSTPkt) SELECT Recnum, HGrupp, IDK, 0, 1, 1, ? FROM Omg "
                                  "WHERE Rnum = 1"),
                   {TimeAxis[Start].TmSW});
    }

    // Line production on lane 3 ("Bana 3"), the current lane, with crop
    // Code as its first crop (its last work row 2; no rows stored).
    static void LaneThreeWithCrop(const QString &Code, const QString &Name)
    {
        Connection &db = MastData->ADOConn;
        Gnd.Linjeproduktion = true;
        Gnd.AktHusGrupp = QStringLiteral("3");
        db.execute(QStringLiteral("INSERT INTO HusGrupp (ID, Namn) VALUES ('3', 'Bana 3')"));
        db.execute(QStringLiteral("INSERT INTO Klt (Rnum, HGrupp, IDK, Namn, Sista, KulturTyp) "
                                  "VALUES (1, '3', ?, ?, 2, 1)"),
                   {Code, Name});
    }

    // Adds a house through the window's navigator and key fields.
    void AddHouse(const QString &id, const QString &name)
    {
        Ytor->DBNavigator1->Button(NavigateBtn::Insert)->click();
        for (const auto &[edit, text] :
             {std::pair{Ytor->EditID, id}, std::pair{Ytor->EditNamn, name}}) {
            edit->setFocus();
            edit->selectAll();
            QTest::keyClicks(edit, text);
            ASSERT_TRUE(edit->UpdateRecord()) << Boxes();
        }
        Ytor->DBNavigator1->Button(NavigateBtn::Post)->click();
    }
};

} // namespace brumeo::test
