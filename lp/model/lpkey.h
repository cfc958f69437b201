#pragma once

// The key of an LP model: which batch each batch variable of the model
// stood for when the model was written. The scripts and the solver's report
// name a batch by its running number ("OMG12"), or by its row ("OMGR345")
// where lanes share a number; a running number moves when a batch is
// inserted, deleted or the planning order changes, so the report alone
// cannot tell which batch a value is for once the plan has changed. The
// export writes the key beside the scripts, in the program folder; the
// solution import reads the report's names through it.
//
// The key also holds the plan the model was written from (its database),
// a fingerprint of the linear script it goes with, and the highest batch
// row of the plan then: a batch of a higher row was made after the model.
//
// The file is UTF-8 text, one record a line, fields separated by tabs,
// every text field percent-encoded (a tab or a line end in a path or an
// identifier stays inside its field):
//   Brumeo LP key 1
//   PLAN     <the plan's database, absolute>
//   MODEL    <SHA-256 of the linear script, 64 hexadecimal digits>
//   LASTROW  <the highest batch row (Recnum) of the plan, 0 when none>
//   BATCHES  <the number of batch lines that follow>
//   <variable>  <Recnum>  <house group>  <crop code>  <batch identifier>
// A file of another first line, of other records or of another number of
// batch lines than BATCHES gives is no key and is refused (LpKeyError
// naming the line); so is a variable that is no batch variable, or that
// stands twice, and a row that two variables name.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace brumeo {

class Connection;
struct LpModel;

struct LpKeyBatch {
    std::string Variable; // "OMG12", "OMGR345"
    std::int64_t Recnum = 0;
    // The batch as the grower knew it when the model was written, to name
    // it once it is gone.
    QString HGrupp, IDK, ID;
};

struct LpKey {
    QString Plan;
    QByteArray Model; // hexadecimal fingerprint of the linear script
    std::int64_t LastRecnum = 0;
    std::vector<LpKeyBatch> Batches;
};

class LpKeyError : public std::runtime_error {
public:
    LpKeyError(int Line, const QString &Reason);
    int Line() const { return line_; }
    const QString &Reason() const { return reason_; }

private:
    int line_;
    QString reason_;
};

// The key of Model, written from the plan on Conn to the linear script
// at ScriptPath (already whole). Throws LpFileError when the script
// cannot be read.
LpKey LpKeyOf(const LpModel &Model, Connection &Conn, const QString &ScriptPath);

// The plan on Conn as a key names it.
QString LpKeyPlan(const Connection &Conn);

// The fingerprint of the file at Path; empty when it cannot be read.
QByteArray LpModelFingerprint(const QString &Path);

QByteArray LpKeyText(const LpKey &Key);
// Throws LpKeyError.
LpKey ParseLpKey(std::string_view Text);

// The largest key read: a line for each of the plan's batches at most.
inline constexpr std::size_t kMaxLpKeyBytes = std::size_t(8) << 20;

} // namespace brumeo
