#include "platform/ui/datepicker.h"

namespace brumeo {

namespace {

DatePicker &installed()
{
    static DatePicker picker;
    return picker;
}

} // namespace

DatePicker SetDatePicker(DatePicker picker)
{
    DatePicker previous = std::move(installed());
    installed() = std::move(picker);
    return previous;
}

bool PickDate(QDate &Date)
{
    QDate chosen = Date;
    if (!installed() || !installed()(chosen))
        return false;
    Date = chosen;
    return true;
}

} // namespace brumeo
