#pragma once

namespace brumeo {

// The sowing plans per day as the menu group "Marvos listor" ("Såplan
// gammal ver", "Såplan alla Gammal ver") and the LP planning form's buttons
// ("Sålista", "Såplan-alla") start them: Gnd.UtskriftFlags emptied, the
// period dialog titled "Planteringslista" (Cancel ends silently), then in
// preview the plan of the current house group (PlanteringsLista2) or, with
// WholePlan, of every crop of the plan (PlanteringsLista3).
void StartSowingPlanPerDay(bool WholePlan);

} // namespace brumeo
