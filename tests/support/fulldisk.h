#pragma once

// Writes on a full disk: the moments a disk can fill up while a file is
// written, as the rows of the tables that write each kind of file the
// program writes, and the old files such a write must leave as they were.

#include "platform/files/simulatedfulldisk.h"

#include <QByteArray>
#include <QStringList>
#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace brumeo::test {

struct FullDiskMoment {
    const char *name;
    SimulatedFullDisk::Failing failing;
    qint64 room;
};

// Nothing fits (for a small file: the flush of what was held), a few bytes
// fit (the write stops part-way), every write fits and the sync fails.
const std::vector<FullDiskMoment> &FullDiskMoments();

// Files given old bytes of their own ("old <name>") before a write on a
// full disk, or taken as they are (a plan's header that must still open),
// with the names in their folders.
class OldFiles {
public:
    enum class Bytes { OfTheirOwn, AsTheyAre };
    explicit OldFiles(const QStringList &Paths, Bytes Given = Bytes::OfTheirOwn);
    // Whether each file holds its old bytes and its folder holds the names
    // it held (no side file left, nothing new).
    ::testing::AssertionResult Unchanged() const;

private:
    std::map<QString, QByteArray> bytes_;
    std::map<QString, QStringList> folders_;
};

// Whether one of Texts says that the disk is full under Path.
::testing::AssertionResult ToldDiskFull(const QStringList &Texts, const QString &Path);

} // namespace brumeo::test
