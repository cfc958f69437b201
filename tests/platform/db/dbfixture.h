#pragma once

#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace brumeo::test {

// A plan-like database in a temporary folder: houses, groups with member
// rows (a cascading foreign key), and an event log helper.
class DbTest : public ::testing::Test {
protected:
    void SetUp() override;

    // Adds "Before..."/"After..." entries of every event of ds to log.
    void recordEvents(Dataset &ds, const QString &prefix = {});
    void addHouse(int nr, const QString &id, double area = 100.0);
    int count(const QString &table);

    TempDir dir;
    Connection conn;
    QStringList log;
};

} // namespace brumeo::test
