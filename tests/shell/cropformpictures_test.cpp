// The crop form's price window, picture chooser and picture viewer: "€"
// shows and hides the prices of the batch's product and the window goes
// with the form; the batch's picture field and the batch-row grid open the
// chooser for the batch or for the batch row; the picture button shows the
// batch's or the row's picture, and the viewer follows the grids.

#include "core/time/periods.h"
#include "core/time/timeaxis.h"
#include "crops/foto.h"
#include "crops/kultform.h"
#include "crops/kultpris.h"
#include "pictures/fotoform.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/pagecontrol.h"
#include "tests/pictures/picturefiles.h"
#include "tests/shell/endtoendfixture.h"
#include "tests/support/dbrows.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace brumeo::test {
namespace {

class CropFormPicturesTest : public EndToEndTest {
protected:
    void SetUp() override
    {
        EndToEndTest::SetUp();
        MenuNewPlan(QStringLiteral("Bild.teu"));
        Connection &c = MastData->ADOConn;
        const int first = PeriodTextToIndex(PeriodCodeToText(Gnd.PlanStart));
        const auto at = [first](int steps) { return TimeAxis[first + steps].TmSW.trimmed(); };
        c.execute(QStringLiteral("INSERT INTO Klt (Rnum, HGrupp, IDK, Namn, Sista, KulturTyp) "
                                 "VALUES (1, '0', 'K1', 'Kultur', 1, 1)"));
        for (const char *product : {"P1", "P2"})
            c.execute(QStringLiteral("INSERT INTO Produkter (ProduktKod) VALUES (?)"),
                      {QString::fromLatin1(product)});
        // Stored out of period order; P2's row is another product's.
        const std::tuple<const char *, int, double> prices[] = {
            {"P1", 2, 12.0}, {"P2", 1, 99.0}, {"P1", 1, 11.0}};
        for (const auto &[product, steps, price] : prices)
            c.execute(
                QStringLiteral("INSERT INTO Pris (ProduktKod, TmSPeriod, Pris1) VALUES (?, ?, ?)"),
                {QString::fromLatin1(product), at(steps), price});
        c.execute(
            QStringLiteral(
                "INSERT INTO Omg (Rnum, HGrupp, IDK, ID, OmgNr, IDP, Utfall, TmSStart, TmSSlut) "
                "VALUES (1, '0', 'K1', 'B1', 1, 'P1', 95, ?, ?)"),
            {at(0), at(2)});
        const QVariant batch = c.queryValue(QStringLiteral("SELECT Recnum FROM Omg"));
        c.execute(QStringLiteral("INSERT INTO OmgRad (OmgRnum, HGrupp, IDK, OmgNr, RadNr, TmSTPkt) "
                                 "VALUES (?, '0', 'K1', 1, 1, ?)"),
                  {batch, at(0)});
        Gnd.BildMapp = File(QStringLiteral("bilder"));
        QDir().mkpath(Gnd.BildMapp.str());
        for (const char *name : {"rad.jpg", "omg.jpg"})
            WritePicture(QDir(Gnd.BildMapp.str()).filePath(QString::fromLatin1(name)), "jpeg",
                         {40, 30});
        Menu("Kulturdata1");
        ASSERT_TRUE(QTest::qWaitForWindowActive(KultForm, 2000));
        KultForm->Pages->SetActivePage(KultForm->TabSheet6);
    }
    void TearDown() override
    {
        if (KultForm)
            KultForm->hide();
        if (Foto)
            Foto->hide();
        if (FotoForm)
            FotoForm->hide();
        EndToEndTest::TearDown();
    }
    QString Picture(const char *table)
    {
        return MastData->ADOConn
            .queryValue(QStringLiteral("SELECT Bild FROM %1").arg(QString::fromLatin1(table)))
            .toString()
            .trimmed();
    }
    // The chooser takes a picture of the picture folder and the form posts.
    void Choose(const QString &name)
    {
        ASSERT_TRUE(Foto->isVisible());
        ASSERT_TRUE(Foto->ChooseFile(QDir(Gnd.BildMapp.str()).filePath(name)));
        for (Dataset *d : {&MastData->TbOmgR, &MastData->TbOmg})
            if (d->State() == DatasetState::Edit)
                d->Post();
    }
};

TEST_F(CropFormPicturesTest, PriceButtonTogglesThePricesOfTheBatchsProductWhichCloseWithTheForm)
{
    for (QPushButton *euro : KultForm->PriceButtons) {
        euro->click();
        ASSERT_TRUE(KultPris->isVisible());
        euro->click();
        EXPECT_FALSE(KultPris->isVisible());
    }
    const auto shown = [] {
        KultForm->PriceButtons[0]->click();
        Dataset &prices = *KultPris->PrisSrc.DataSet();
        QStringList rows;
        for (prices.First(); !prices.Eof(); prices.Next())
            rows << prices.FieldByName(QStringLiteral("ProduktKod")).AsString().trimmed() + u' '
                        + QString::number(prices.FieldByName(QStringLiteral("Pris1")).AsFloat());
        return rows.join(u'|').toStdString();
    };
    EXPECT_EQ(shown(), "P1 11|P1 12") << "the batch's product in period order";
    // A price stored meanwhile (as the sales-price window stores it) is
    // shown the next time the window is.
    KultPris->hide();
    MastData->ADOConn.execute(
        QStringLiteral("INSERT INTO Pris (ProduktKod, TmSPeriod, Pris1) VALUES ('P1', ?, 13)"),
        {TimeAxis[PeriodTextToIndex(PeriodCodeToText(Gnd.PlanStart)) + 3].TmSW.trimmed()});
    EXPECT_EQ(shown(), "P1 11|P1 12|P1 13");

    EXPECT_TRUE(KultForm->close());
    EXPECT_FALSE(KultPris->isVisible());
    ASSERT_EQ(messages_->Count(), 0) << Boxes();
}

TEST_F(CropFormPicturesTest, PictureChooserFillsTheBatchRowOrTheBatch)
{
    // The Bild column's ellipsis button of the batch-row grid, pressed
    // from the keyboard: the row.
    DbGrid *rows = KultForm->DBGrid4;
    rows->setFocus();
    rows->SetSelectedIndex(4);
    QTest::keyClick(rows, Qt::Key_F2);
    ASSERT_NE(rows->findChild<QToolButton *>(), nullptr)
        << "the cell editor has its ellipsis button";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ControlModifier);
    Choose(QStringLiteral("rad.jpg"));
    EXPECT_EQ(Picture("OmgRad"), QStringLiteral("rad.jpg"));
    EXPECT_EQ(Picture("Omg"), QString());

    // The batch's picture field: its hint while it has the focus, the
    // chooser on a double click.
    KultForm->DBEdit29->setFocus();
    EXPECT_EQ(KultForm->findChild<QLabel *>(QStringLiteral("StatusBar1"))->text(),
              QStringLiteral("Klicka för att välja bild"));
    QTest::mouseDClick(KultForm->DBEdit29, Qt::LeftButton);
    Choose(QStringLiteral("omg.jpg"));
    EXPECT_EQ(Picture("Omg"), QStringLiteral("omg.jpg"));
    EXPECT_EQ(Picture("OmgRad"), QStringLiteral("rad.jpg"));
    KultForm->DBEdit19->setFocus();
    EXPECT_EQ(KultForm->findChild<QLabel *>(QStringLiteral("StatusBar1"))->text(), QString());
    ASSERT_EQ(messages_->Count(), 0) << Boxes();
}

TEST_F(CropFormPicturesTest, PictureButtonShowsTheBatchsOrTheRowsPictureAndTheViewerFollows)
{
    Connection &c = MastData->ADOConn;
    c.execute(QStringLiteral("UPDATE Omg SET Bild = 'omg.jpg'"));
    c.execute(QStringLiteral("UPDATE OmgRad SET Bild = 'rad.jpg'"));
    for (Dataset *d : {&MastData->TbOmg, &MastData->TbOmgR})
        d->Refresh();
    const auto shown = [] { return QFileInfo(FotoForm->Label1->text()).fileName(); };

    // From the batch page's fields: the batch's picture, the focus stays.
    KultForm->DBEdit19->setFocus();
    KultForm->PictureButtons[0]->click();
    ASSERT_TRUE(FotoForm->isVisible());
    EXPECT_EQ(shown(), QStringLiteral("omg.jpg"));
    EXPECT_EQ(FotoForm->Picture().size(), QSize(20, 15)) << "at the plan's scale 1:2";
    ASSERT_TRUE(QTest::qWaitForWindowActive(KultForm, 2000)) << "the form keeps the focus";

    // Into the row grid and out again: the row's picture, then the batch's.
    KultForm->DBGrid4->setFocus();
    EXPECT_EQ(shown(), QStringLiteral("rad.jpg"));
    KultForm->DBEdit19->setFocus();
    EXPECT_EQ(shown(), QStringLiteral("omg.jpg"));

    // The button again hides the viewer; from the row grid it shows the row's.
    KultForm->PictureButtons[0]->click();
    EXPECT_FALSE(FotoForm->isVisible());
    KultForm->DBGrid4->setFocus();
    KultForm->PictureButtons[0]->click();
    ASSERT_TRUE(FotoForm->isVisible());
    EXPECT_EQ(shown(), QStringLiteral("rad.jpg"));

    // The viewer goes with the form.
    EXPECT_TRUE(KultForm->close());
    EXPECT_FALSE(FotoForm->isVisible());
    ASSERT_EQ(messages_->Count(), 0) << Boxes();
}

} // namespace
} // namespace brumeo::test
