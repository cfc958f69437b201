#pragma once

#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/datasource.h"
#include "tests/support/tempdir.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

// Readable texts in test failures.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace brumeo::test {

// A small table of three rows on a real database file, opened in a
// dataset with a data source, and a shown, active window to put controls
// in. Rows: A (Antal 1), B (2), C (3).
struct DbFixture : ::testing::Test {
    TempDir dir;
    Connection conn;
    Dataset ds{&conn};
    DataSource src{&ds};
    QWidget window;
    QVBoxLayout *layout = new QVBoxLayout(&window);
    QStringList events;

    void SetUp() override
    {
        conn.open(dir.file("plan.mdb"), Connection::OpenMode::Create);
        conn.executeScript(
            "CREATE TABLE T (Recnum INTEGER PRIMARY KEY AUTOINCREMENT,"
            " Namn VARCHAR(20) COLLATE NOCASE, Antal INTEGER, Period VARCHAR(8),"
            " Vald BOOLEAN, Anm LONGTEXT);"
            "INSERT INTO T (Namn, Antal, Period, Vald) VALUES ('A', 1, '2011-001', 0);"
            "INSERT INTO T (Namn, Antal, Period, Vald) VALUES ('B', 2, '2011-002', 0);"
            "INSERT INTO T (Namn, Antal, Period, Vald) VALUES ('C', 3, '2011-003', 1);");
        ds.SetSQL("SELECT * FROM T ORDER BY Recnum");
        ds.BeforeEdit = [this](Dataset &) { events << "BeforeEdit"; };
        ds.BeforePost = [this](Dataset &) { events << "BeforePost"; };
        ds.AfterPost = [this](Dataset &) { events << "AfterPost"; };
        ds.Open();
    }

    // Shows the window and makes it active so that focus and keys work.
    void ShowWindow()
    {
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    QVariant Stored(const QString &column, const QString &namn)
    {
        return conn.queryValue("SELECT " + column + " FROM T WHERE Namn = ?", {namn});
    }
};

} // namespace brumeo::test
