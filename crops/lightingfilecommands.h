#pragma once

// The crop form's two lighting-file buttons: "Skriv till fil" writes the
// current crop's lighting weeks to a file the user chooses, "Läs från fil"
// replaces them with a chosen file's weeks.

class QWidget;

namespace brumeo {

void WriteLightingFile(QWidget *Parent);
void ReadLightingFile(QWidget *Parent);

} // namespace brumeo
