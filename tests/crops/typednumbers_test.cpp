// A number typed means the same in every kind of field that takes one, in
// either language: a grid cell, a numeric field and a dialog's own edit,
// each for a decimal number and for a whole one. A text one field refuses
// every field refuses, naming the decimal sign where a decimal number is
// asked for; no field drops a character to make a number of it.

#include "core/planfile/globsettings.h"
#include "crops/dialogparts.h"
#include "crops/omginsform.h"
#include "platform/db/dataset.h"
#include "platform/db/datasource.h"
#include "platform/text/formatsettings.h"
#include "platform/text/typednumber.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/numericfield.h"
#include "tests/support/fixtureplan.h"
#include "tests/support/scriptedmessages.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace brumeo {
namespace {

using test::FixturePlan;
using test::ScriptedMessages;

// What a field made of a typed text: the number it took, or none, and
// what it told.
struct Reading {
    std::optional<double> value;
    QString told;
};

class TypedNumbersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        plan.AddHouse({.ID = QStringLiteral("A"), .YtaN = 100, .RannAnt = 20});
        houses.SetSQL(QStringLiteral("SELECT * FROM Hus"));
        houses.Open();
        grid = new DbGrid(&window);
        grid->SetDataSource(&source);
        DbGridColumn area, gutters;
        area.FieldName = QStringLiteral("YtaN");
        area.Title = QStringLiteral("Nettoyta");
        gutters.FieldName = QStringLiteral("RannAnt");
        gutters.Title = QStringLiteral("Rännor");
        grid->SetColumns({area, gutters});
        (new QVBoxLayout(&window))->addWidget(grid);
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    void TearDown() override
    {
        SetFormatSettings(saved);
        GlobSettings.EngelskText = false;
    }

    // The text typed into the cell of Column key by key, then Tab.
    Reading Cell(const char *Column, const QString &Text)
    {
        messages.Clear();
        grid->setFocus();
        grid->SetSelectedIndex(grid->ColumnOf(QString::fromLatin1(Column)));
        for (const QChar c : Text)
            QTest::keyClicks(QApplication::focusWidget(), QString(c));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        Reading r;
        const Field &f = houses.FieldByName(QString::fromLatin1(Column));
        if (houses.Modified())
            r.value = f.AsFloat();
        r.told = messages.Count() > 0 ? messages.Last().text : QString();
        if (houses.Editing())
            houses.Cancel();
        return r;
    }
    static Reading Numeric(const char *Picture, const QString &Text)
    {
        NumericField field;
        field.SetPicture(QString::fromLatin1(Picture));
        QTest::keyClicks(&field, Text);
        Reading r;
        r.told = field.Problem(QStringLiteral("Intervall"));
        if (r.told.isEmpty())
            r.value = field.AsFloat();
        return r;
    }
    // The quantity of the new-batch dialog, left.
    Reading Quantity(const QString &Text)
    {
        messages.Clear();
        TOmgInsForm d;
        d.Edit2->setText(Text);
        Reading r;
        double value = 0;
        if (d.Edit2Exit() && ReadTypedNumber(d.Edit2->text(), value))
            r.value = value;
        r.told = messages.Count() > 0 ? messages.Last().text : QString();
        return r;
    }
    // The time shift of the copy dialogs, at OK.
    Reading Shift(const QString &Text)
    {
        messages.Clear();
        NumericField field;
        field.SetPicture(QStringLiteral("######"));
        QTest::keyClicks(&field, Text);
        Reading r;
        int shift = 0;
        if (TypedShiftTaken(&field, shift))
            r.value = shift;
        r.told = messages.Count() > 0 ? messages.Last().text : QString();
        return r;
    }

    FixturePlan plan;
    Dataset houses{&plan.Conn()};
    DataSource source{&houses};
    QWidget window;
    DbGrid *grid = nullptr;
    ScriptedMessages messages;
    FormatSettings saved = CurrentFormatSettings();
};

TEST_F(TypedNumbersTest, OneTextMeansTheSameInEveryKindOfFieldInEitherLanguage)
{
    struct Case {
        const char *typed;
        bool english;
        std::optional<double> decimal, whole; // none: refused
    };
    const Case cases[] = {
        {"0,5", false, 0.5, {}}, {"0.5", false, 0.5, {}},  {"2,5", false, 2.5, {}},
        {"12", false, 12, 12},   {"1 000", false, {}, {}}, {"12x", false, {}, {}},
        {"0,5", true, {}, {}},   {"0.5", true, 0.5, {}},   {"2,5", true, {}, {}},
        {"12", true, 12, 12},    {"1,000", true, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.typed << (c.english ? " English" : " Swedish"));
        GlobSettings.EngelskText = c.english;
        FormatSettings fs = FormatSettings::Swedish();
        if (c.english) {
            fs.DecimalSeparator = QLatin1Char('.');
            fs.ThousandSeparator = QLatin1Char(',');
        }
        SetFormatSettings(fs);
        const QString typed = QString::fromUtf8(c.typed);
        // Each kind reads the text as the case says; a refusal says why,
        // naming the decimal sign where a decimal number is asked for.
        const QString sign = DecimalSignText();
        const auto read = [&](const char *Number, const std::optional<double> &Want,
                              bool NamesSign,
                              std::initializer_list<std::pair<const char *, Reading>> Kinds) {
            for (const auto &[kind, r] : Kinds) {
                SCOPED_TRACE(testing::Message() << Number << " number, " << kind);
                EXPECT_EQ(r.value, Want);
                EXPECT_EQ(r.told.isEmpty(), Want.has_value()) << r.told.toStdString();
                if (!Want && NamesSign) {
                    EXPECT_TRUE(r.told.contains(sign, Qt::CaseInsensitive))
                        << r.told.toStdString();
                }
            }
        };
        read("decimal", c.decimal, true,
             {{"grid cell", Cell("YtaN", typed)},
              {"numeric field", Numeric("######.###", typed)},
              {"dialog edit", Quantity(typed)}});
        read("whole", c.whole, false,
             {{"grid cell", Cell("RannAnt", typed)},
              {"numeric field", Numeric("####", typed)},
              {"dialog edit", Shift(typed)}});
    }
}

} // namespace
} // namespace brumeo
