#pragma once

// Which of the two product windows a plan uses: the line-production window
// when the plan runs in line production, else the general one.

namespace brumeo {

class ProductLabourWindow;

// The product window of the open plan's kind (null before the windows are
// made).
ProductLabourWindow *PlanProductWindow();

// "Produkter och arbete": opens that window's datasets and shows it.
void ShowProductWindow();

} // namespace brumeo
