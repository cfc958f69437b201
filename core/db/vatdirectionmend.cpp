/*
 * Detects and turns reversed paid-in marks on the two VAT accounts named by the plan header.
 * VatDirectionsReversed reads each account's Inbetalning mark through PaidIn. VatMend wraps that
 * check as Find, sets both marks and the budget flag in Write, and builds its message in Told from
 * VatDirectionsMendedText. The account numbers are read from Gnd again on each call, so the check,
 * the update and the message all use the header as it stands at that moment.
 */
#include "core/db/vatdirectionmend.h"

#include "core/planfile/planheader.h"
#include "core/rules/openingmend.h"
#include "platform/db/connection.h"
#include "platform/text/language.h"

namespace brumeo {

namespace {

// Both sides are trimmed, so padded account numbers still match. Ordering by Recnum puts the
// lowest record first when an account number occurs more than once.
const QString kDirection =
    QStringLiteral("SELECT Inbetalning FROM Kontoplan WHERE TRIM(Konto) = ? ORDER BY Recnum");

// The paid-in mark of an account: null when the chart lacks it.
QVariant PaidIn(Connection &Conn, const QString &Konto)
{
    return Conn.queryValue(kDirection, {Konto.trimmed()});
}

QString OutputAccount()
{
    return Gnd.KontoUtgMoms.str().trimmed();
}

QString InputAccount()
{
    return Gnd.KontoIngMoms.str().trimmed();
}

} // namespace

bool VatDirectionsReversed(Connection &Conn)
{
    // An empty account number gives nothing to read. When both VAT accounts are one account, Write
    // would set the same row to 1 and then back to 0, so that case is never reported.
    if (OutputAccount().isEmpty() || InputAccount().isEmpty()
        || OutputAccount() == InputAccount())
        return false;
    const QVariant output = PaidIn(Conn, OutputAccount());
    const QVariant input = PaidIn(Conn, InputAccount());
    // A null mark means the chart lacks the account, which counts as not reversed. Example: output
    // 0 and input 1 gives true. Output 1 and input 1 gives false, because only one mark stands the
    // other way round.
    return !output.isNull() && !input.isNull() && output.toInt() == 0 && input.toInt() != 0;
}

namespace {

QString VatDirectionsMendedText(bool Written)
{
    const QString found =
        TextInLanguage("Kontoplanen räknade utgående moms (konto %1) som utbetalning och ingående "
                       "moms (konto %2) som inbetalning, så att likviditetsbudgeten drog momsen på "
                       "försäljningen två gånger och lade till momsen på inköpen.",
                       "The chart of accounts counted output VAT (account %1) as paid out and "
                       "input VAT (account %2) as paid in, so that the cash flow budget took the "
                       "VAT on sales off twice and added the VAT on purchases.")
            .arg(OutputAccount(), InputAccount());
    // The finding and the outcome are joined by a newline. Written chooses between the mended text
    // and the text for a plan that cannot be written.
    return found + QLatin1Char('\n')
           + (Written ? TextInLanguage("Kontona är rättade: utgående moms kommer in med "
                                       "försäljningen och ingående moms går ut med inköpen. "
                                       "Budgeten räknas om nästa gång den beräknas eller skrivs ut.",
                                       "The accounts have been mended: output VAT comes in with "
                                       "the sales and input VAT goes out with the purchases. The "
                                       "budget is computed again the next time it is computed or "
                                       "printed.")
                      : TextInLanguage("Planen kan inte skrivas, och kontona står kvar som de är: "
                                       "likviditetsbudgeten räknar momsen fel tills planen kan "
                                       "skrivas.",
                                       "The plan cannot be written, and the accounts stand as "
                                       "they are: the cash flow budget counts the VAT wrongly "
                                       "until the plan can be written."));
}

class VatMend : public OpeningMend {
public:
    bool Find(Connection &Conn) override { return VatDirectionsReversed(Conn); }
    void Write(Connection &Conn) override
    {
        const QString update =
            QStringLiteral("UPDATE Kontoplan SET Inbetalning = ? WHERE TRIM(Konto) = ?");
        // Find has already excluded a shared account, so the two updates touch different rows and
        // their order does not matter.
        Conn.execute(update, {1, OutputAccount()});
        Conn.execute(update, {0, InputAccount()});
        // Marks the budget matrix as due, so the cash flow is computed again with the turned
        // marks.
        SetCalcFlag(kBudgetMatrixDue);
    }
    QString Told(bool Written) const override { return VatDirectionsMendedText(Written); }
};

} // namespace

// Each call returns a new mend that its caller owns.
std::unique_ptr<OpeningMend> VatDirectionsMend()
{
    return std::make_unique<VatMend>();
}

} // namespace brumeo
