/*
 * Builds the plan and print form for tests and swaps them in for the global ones. The constructor
 * writes a time axis and a header, reloads DataModule3 and wires a TUtskrifter to a
 * RecordingBackend and the temporary program folder. It then installs the form as Utskrifter. The
 * destructor restores the previous Utskrifter and GlobSettings.
 */
#include "tests/print/printfixture.h"

#include "core/model/planloader.h"

namespace brumeo::test {

PrintFixture::PrintFixture(const PrintAxis &axis)
    : savedSettings_(GlobSettings), previousForm_(Utskrifter)
{
    plan.AddTimeAxis(axis.year, axis.first, axis.count, axis.perYear, axis.planStartSlot);
    plan.Header().Foretagsnamn = QStringLiteral("  Gröna Hus AB ");
    plan.Header().PlanLength = static_cast<std::uint16_t>(axis.planLength);
    plan.WriteHeader();
    DataModule3->ReadAccessData();
    recorder = std::make_shared<RecordingBackend>();
    form = std::make_unique<TUtskrifter>(plan.Conn(), recorder);
    form->ProgramFolder = programFolder.path();
    // The lambda holds this, so the form must not outlive the fixture; the destructor resets it
    // first.
    form->DatabaseFile = [this] { return plan.DatabasePath(); };
    Utskrifter = form.get();
}

PrintFixture::~PrintFixture()
{
    // The global pointer is put back before the form it pointed to is destroyed.
    Utskrifter = previousForm_;
    form.reset();
    GlobSettings = savedSettings_;
}

void PrintFixture::AddSettingsRows(const std::set<int> &marked)
{
    int count = 0;
    const PrintoutRow *rows = PrintoutRows(&count);
    // Rows are taken in order until the first one past LastBatchRow. Each gets Alla and Kultur on,
    // Liggande off and Antal 1.
    for (int i = 0; i < count && rows[i].row <= LastBatchRow; ++i)
        plan.Insert(QStringLiteral("Utskrifter"), {{"Nr", rows[i].row},
                                                   {"Namn", QString::fromUtf16(rows[i].name)},
                                                   {"Alla", true},
                                                   {"Kultur", true},
                                                   {"Liggande", false},
                                                   {"SkrivUt", marked.count(rows[i].row) > 0},
                                                   {"Innehall", false},
                                                   {"Antal", 1}});
}

void PrintFixture::SetLandscape(int Nr, bool on)
{
    plan.Conn().execute(QStringLiteral("UPDATE Utskrifter SET Liggande = ? WHERE Nr = ?"),
                        {on, Nr});
}

} // namespace brumeo::test
