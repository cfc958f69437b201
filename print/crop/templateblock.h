#pragma once

// The growing template of a crop as the full crop printout and the template
// check print it: its rows beside the crop's work rows with their season
// intervals, the phase table with houses and lighting points, and its price
// group, share to sell and (full printout only) market limits.

namespace brumeo {

class CropCells;
class Dataset;

enum class TemplateBlockUse {
    FullCrop, // an empty line under the row headings, market limits
    Check,    // the headings right above the rows, one price-group line
};

// Crop stands on the crop, Template on its template (a row of Odl),
// WorkRows holds the crop's work rows; the template rows are read on
// RowQuery. Starts with the heading "Odlingsmall" on the current page.
void WriteTemplateBlock(CropCells &c, const Dataset &Crop, const Dataset &Template,
                        Dataset &WorkRows, Dataset &RowQuery, TemplateBlockUse Use);

} // namespace brumeo
