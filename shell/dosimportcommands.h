#pragma once

// System > "Importera Dosplan" and "Importera kulturdata från dos": the user
// picks the settings file "GND.TXT" of an old DOS plan (the dialog starts in
// the open plan's folder), and the DOS plan replaces the open plan, or only
// its crops, batches, templates and work rows are added to it. The plan is
// loaded again afterwards, so every window shows what the files hold.

namespace brumeo {

void ImportDosplan1Click();
void Importerakulturdatafrndos1Click();

} // namespace brumeo
