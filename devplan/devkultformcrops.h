#pragma once

// The crop commands of the planning forms: the crop copy ("Kop"), the crop
// data file ("Skriv till fil", "Läs från fil"), the batch list file ("Skriv
// omgångar till textfil", "Till textfil"), the fetch of batches from
// another lane and the three copies to other lanes. Each asks its dialogs,
// runs its widget-free rule in one transaction and shows the form's
// datasets again; the buttons and menu items call them.

#include "devplan/rules/lanefamily.h"

class QHBoxLayout;
class QWidget;

namespace brumeo {

class TDevKultForm;

// "Kop" (Button39Click).
void CopyCropClick(TDevKultForm &Form);
// "Skriv till fil" (Button8Click) and "Läs från fil" (Button9Click).
void WriteCropFileClick(TDevKultForm &Form);
void ReadCropFileClick(TDevKultForm &Form);
// The batch list file; the line-production form reports where it went.
void BatchListClick(TDevKultForm &Form);
// "Hämta omgångar från annan bana" (Hmtaomgngarfrnannanbana1Click).
void FetchLaneBatchesClick(TDevKultForm &Form);
// "Lägg samma antal på andra banor", "Kopiera omgångar till andra banor",
// "Kopiera Mall till andra banor".
void LaneCommandClick(TDevKultForm &Form, LaneCommand Command);

// The buttons and menu items of these commands on the form: "Skriv till
// fil" and "Läs från fil" first and "Kop" last in the commands row;
// the lane items of the planning grid's menu (line production) and the
// development-time grid's menu "Kopiera Mall till andra banor"; the LP
// form's "Till textfil" on a page's button row.
void AddCropFileButtons(TDevKultForm &Form, QWidget *Panel, QHBoxLayout *Commands);
void AddCopyButton(TDevKultForm &Form, QWidget *Panel, QHBoxLayout *Commands);
void AddLaneMenuItems(TDevKultForm &Form);
void AddBatchListButton(TDevKultForm &Form, QWidget *Page, QHBoxLayout *Row);

} // namespace brumeo
