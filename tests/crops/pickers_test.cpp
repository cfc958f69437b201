// The picture and work-step pickers: the path stored below the picture
// folder and its length limit, the preview and its options by picture
// kind, and the work step picked from the catalogue.

#include "core/planfile/planheader.h"
#include "crops/arbmomvalform.h"
#include "crops/foto.h"
#include "crops/rules/picturepath.h"
#include "platform/ui/dbgrid.h"
#include "tests/support/fixtureplan.h"
#include "tests/support/modalscript.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/tempdir.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QListView>
#include <QTest>

#include <gtest/gtest.h>

namespace brumeo {
namespace {

using test::FixturePlan;
using test::ModalScript;
using test::ScriptedMessages;

// The stored path is relative only when the folder is a whole leading part of the picture's path.
// A trailing slash on the folder makes no difference. "/bilder2" and "/Bilder" are not inside
// "/bilder", since the match is by path part and by case. An empty folder keeps every path whole.
TEST(PicturePath, IsKeptBelowThePictureFolderOnlyForPicturesInsideIt)
{
    struct Case {
        const char *full, *folder, *stored;
    };
    for (const Case c : {Case{"/bilder/Ros/a.jpg", "/bilder", "Ros/a.jpg"},
                         Case{"/bilder/Ros/a.jpg", "/bilder/", "Ros/a.jpg"},
                         Case{"/bilder/a.jpg", "/bilder", "a.jpg"},
                         Case{"/andra/a.jpg", "/bilder", "/andra/a.jpg"},
                         Case{"/bilder2/a.jpg", "/bilder", "/bilder2/a.jpg"},
                         Case{"/Bilder/a.jpg", "/bilder", "/Bilder/a.jpg"},
                         Case{"/bilder/a.jpg", "", "/bilder/a.jpg"}})
        EXPECT_EQ(
            PicturePathBelowFolder(QString::fromLatin1(c.full), QString::fromLatin1(c.folder)),
            QString::fromLatin1(c.stored))
            << c.full << " in " << c.folder;
}

class FotoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A sixty-period axis from 2024 and a batch of ROS with one row give the picker a batch
        // and a batch row to fill. The picture folder is a temporary directory with a subfolder
        // Ros.
        plan.AddTimeAxis(2024, 1, 60);
        plan.AddCrop({.IDK = QStringLiteral("ROS")});
        plan.AddBatch({.IDK = QStringLiteral("ROS"),
                       .TmSStart = QStringLiteral("2024-010"),
                       .TmSSlut = QStringLiteral("2024-020"),
                       .RowTimes = {QStringLiteral("2024-010")}});
        Gnd.BildMapp = pictures.path();
        QDir(pictures.path()).mkpath(QStringLiteral("Ros"));
    }
    // A small picture written in the format given.
    QString Picture(const QString &name, const QByteArray &format, bool progressive = false)
    {
        // A 64×48 image is enough for the preview tests, where a 1:4 scale must give a width of
        // 16.
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        QImageWriter writer(pictures.file(name), format);
        writer.setProgressiveScanWrite(progressive);
        EXPECT_TRUE(writer.write(image)) << writer.errorString().toStdString();
        return pictures.file(name);
    }

    FixturePlan plan;
    test::TempDir pictures;
};

TEST_F(FotoTest, DoubleClickStoresThePathBelowThePictureFolderInTheTarget)
{
    const QString file = Picture(QStringLiteral("Ros/a.png"), "png");
    TFoto foto;
    plan.Mast().TbOmg.Open();
    Dataset &rows = plan.Mast().TbOmgR; // the batch's rows
    rows.Open();
    ASSERT_FALSE(rows.IsEmpty());
    // The picker is shown for the batch row's Bild field. ChooseFile stands for a double click on
    // the file.
    foto.ShowFor(FotoTarget::OmgR);
    ASSERT_TRUE(foto.ChooseFile(file));
    // The picker only edits the field and hides itself, leaving the row in Edit. Cancel at the end
    // undoes the edit.
    EXPECT_EQ(rows.State(), DatasetState::Edit) << "posting is the crop form's";
    EXPECT_EQ(rows.FieldByName(QStringLiteral("Bild")).AsString(), QStringLiteral("Ros/a.png"));
    EXPECT_FALSE(foto.isVisible());
    rows.Cancel();
}

TEST_F(FotoTest, APathLongerThanTheColumnIsRefusedAndThePickerStaysOpen)
{
    ScriptedMessages messages;
    // 37 x's plus ".png" give a 41-character relative path, which the picker must refuse for the
    // column.
    const QString name = QString(41 - 4, u'x') + QStringLiteral(".png");
    const QString file = Picture(name, "png");
    TFoto foto;
    Dataset &batch = plan.Mast().TbOmg;
    batch.Open();
    foto.ShowFor(FotoTarget::Omg);
    EXPECT_FALSE(foto.ChooseFile(file));
    ASSERT_EQ(messages.Count(), 1);
    EXPECT_TRUE(messages.Last().text.contains(name));
    // Refused: nothing was written to the batch and the picker stays visible for another choice.
    EXPECT_EQ(batch.State(), DatasetState::Browse);
    EXPECT_TRUE(foto.isVisible());
    foto.hide();
}

// A double click on a file, or Return on it, chooses it once: a path too
// long for the column tells so in one message, not in one per signal the
// list gives for the same choice.
TEST_F(FotoTest, ADoubleClickOrReturnOnAFileChoosesItOnce)
{
    ScriptedMessages messages;
    const QString name = QString(41 - 4, u'x') + QStringLiteral(".png");
    Picture(name, "png");
    plan.Mast().TbOmg.Open();
    TFoto foto;
    foto.ShowFor(FotoTarget::Omg);
    QListView *list = foto.FileListBox1;
    QModelIndex file;
    // The list is filled after the picker is shown, so the test waits until the file's row
    // appears.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const QAbstractItemModel *model = list->model();
        for (int r = 0; r < model->rowCount(list->rootIndex()); ++r)
            if (model->index(r, 0, list->rootIndex()).data().toString() == name)
                file = model->index(r, 0, list->rootIndex());
        return file.isValid();
    }));
    list->scrollTo(file);
    const QPoint at = list->visualRect(file).center();
    // A single click only previews the picture, so no length message appears yet.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(messages.Count(), 0) << "a click only shows the picture";
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(messages.Count(), 1) << "a double click";
    list->setFocus();
    // Return acts on the current item, so the file is made current with the focus on the list.
    list->setCurrentIndex(file);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(messages.Count(), 2) << "Return";
    foto.hide();
}

TEST_F(FotoTest, PreviewEnablesTheJpegOptionsByPictureKind)
{
    struct Case {
        const char *name;
        QByteArray format;
        bool progressive;
        bool lists, progressiveBox, empty;
    };
    QFile text(pictures.file(QStringLiteral("trasig.jpg")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("no picture here");
    text.close();
    TFoto foto;
    ScriptedMessages messages;
    // PNG enables no JPEG option. A baseline JPEG enables scale and colour space. A progressive
    // JPEG also enables progressive display. The title stays the form's own each time.
    for (const Case &c : {Case{"a.png", "png", false, false, false, false},
                          Case{"b.jpg", "jpeg", false, true, false, false},
                          Case{"c.jpg", "jpeg", true, true, true, false}}) {
        SCOPED_TRACE(c.name);
        foto.OpenFile(Picture(QString::fromLatin1(c.name), c.format, c.progressive));
        EXPECT_EQ(foto.Scale->isEnabled(), c.lists);
        EXPECT_EQ(foto.ColorSpace->isEnabled(), c.lists);
        EXPECT_EQ(foto.ProgressiveDisplay->isEnabled(), c.progressiveBox);
        EXPECT_FALSE(foto.Picture().isNull());
        EXPECT_EQ(foto.windowTitle(), QStringLiteral("Form1"));
    }
    // Index 2 is the 1:4 scale, so the 64-pixel-wide picture previews 16 wide.
    foto.Scale->setCurrentIndex(2); // 1:4
    EXPECT_EQ(foto.Picture().width(), 16);
    foto.ColorSpace->setCurrentIndex(1);
    EXPECT_TRUE(foto.Picture().isGrayscale());
    // A file named .jpg that holds text gives an empty preview and no message.
    foto.OpenFile(pictures.file(QStringLiteral("trasig.jpg")));
    EXPECT_TRUE(foto.Picture().isNull()) << "no picture: an empty preview";
    EXPECT_EQ(messages.Count(), 0) << "and no message";
}

TEST(WorkStepPicker, HandsBackTheTaskChosenAndCancelAbandons)
{
    FixturePlan plan;
    // The tasks are inserted out of order, while the grid lists them by Moment. First and Next
    // then land on Sticka, the second of Beskära, Sticka and Vattna.
    for (const char *task : {"Vattna", "Beskära", "Sticka"})
        plan.Insert(QStringLiteral("ArbMom"), {{"Moment", QString::fromUtf8(task)}, {"MomTyp", 2}});
    TArbMomValForm picker;
    {
        ModalScript script;
        script.Then([](Dialog &d) {
            auto &p = dynamic_cast<TArbMomValForm &>(d);
            Dataset *tasks = p.DBGrid1->DataSet();
            ASSERT_NE(tasks, nullptr);
            tasks->First(); // by Moment: Beskära, Sticka, Vattna
            tasks->Next();
            // A double click on the grid answers the dialog with the current task. The answer's
            // Recnum is checked against the catalogue's current record.
            p.DBGrid1DblClick();
        });
        const WorkStepAnswer answer = picker.Ask();
        EXPECT_TRUE(answer.ok);
        EXPECT_EQ(answer.Moment, QStringLiteral("Sticka"));
        EXPECT_EQ(answer.MomTyp, 2);
        EXPECT_EQ(plan.Mast().TbArbMom.FieldByName(QStringLiteral("Recnum")).AsInteger(),
                  answer.Recnum);
    }
    // The first script ends with its block, so this one answers the second Ask with Cancel, which
    // must come back not ok.
    ModalScript script;
    script.Press(ModalResult::Cancel);
    EXPECT_FALSE(picker.Ask().ok);
}

} // namespace
} // namespace brumeo
