#pragma once

// How the LP model export stops. A refusal is a message for the grower
// (the model cannot be written as the plan stands); a file error names what
// the system said about a file; a declined export is the grower's own no.
// Each leaves no script and no stored starting sizes behind.

#include <QString>

#include <stdexcept>

namespace brumeo {

class LpExportRefused : public std::runtime_error {
public:
    explicit LpExportRefused(const QString &Message)
        : std::runtime_error(Message.toStdString()), message_(Message)
    {}
    const QString &message() const { return message_; }

private:
    QString message_;
};

class LpFileError : public LpExportRefused {
public:
    using LpExportRefused::LpExportRefused;
};

// The grower answered a question of the export with no: nothing more is
// told.
class LpExportDeclined : public LpExportRefused {
public:
    LpExportDeclined() : LpExportRefused(QString()) {}
};

} // namespace brumeo
