#include "crops/costrows.h"

#include "core/model/croptypes.h"
#include "core/planfile/planheader.h"

#include <QLabel>

namespace brumeo {

std::span<const CostRow> GrowingCostRows()
{
    static const CostRow rows[] = {
        {"Plantor", "PlantSats", nullptr, 12},         {"Royalty", "RoyaltySats", nullptr, 13},
        {"Krukor", "KrukSats", nullptr, 14},           {"Jord", "JordSats", nullptr, 15},
        {"Godsel", "GodselSats", "GodselProc", 16},    {"CO2", "CO2Sats", "CO2Proc", 17},
        {"Kemikal", "KemikalSats", "KemikalProc", 18}, {"Retard", "RetardSats", "RetardProc", 19},
        {"BioBek", "BioBekSats", "BioBekProc", 20},    {"Uppbind", "UppbindSats", nullptr, 21},
        {"Material", "MaterialSats", nullptr, 22},     {"MaskinK", "MaskinKSats", nullptr, 23}};
    return rows;
}

std::span<const CostRow> SalesCostRows()
{
    static const CostRow rows[] = {{"Etikett", "EtikettSats", nullptr, 25},
                                   {"Emballage", "EmballageSats", nullptr, 26},
                                   {"Pasar", "PasarSats", nullptr, 27},
                                   {"Frakt", "FraktSats", nullptr, 28},
                                   {"Diverse", "DiverseSats", nullptr, 29},
                                   {"Forsaljning", "ForsaljnSats", nullptr, kSalesShareHeading}};
    return rows;
}

void CostUnitLabels::Show(int Type, bool NoTypeEmpty) const
{
    const bool empty = NoTypeEmpty && Type == 0;
    const QString currency = Gnd.Valuta.str().trimmed() + QStringLiteral("/");
    for (QLabel *l : Units)
        l->setText(empty ? QString() : currency + CropTypeUnit(Type));
    for (QLabel *l : SalesUnits)
        l->setText(empty ? QString() : currency + CropTypeSalesUnit(Type));
    for (const auto &[label, line] : Headings)
        label->setText(Gnd.KalkRubRad[line].str().trimmed());
}

} // namespace brumeo
