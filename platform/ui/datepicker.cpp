/*
 * Holds one installed picker in a function-local static; PickDate hands it a copy of Date and
 * writes back only when the picker answers true.
 */
#include "platform/ui/datepicker.h"

namespace brumeo {

namespace {

DatePicker &installedPicker()
{
    static DatePicker picker;
    return picker;
}

} // namespace

DatePicker SetDatePicker(DatePicker picker)
{
    DatePicker previous = std::move(installedPicker());
    installedPicker() = std::move(picker);
    return previous;
}

bool PickDate(QDate &Date)
{
    QDate chosen = Date;
    if (!installedPicker() || !installedPicker()(chosen))
        return false;
    Date = chosen;
    return true;
}

} // namespace brumeo
