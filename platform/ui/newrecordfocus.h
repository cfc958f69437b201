#pragma once

namespace brumeo {

// A change typed or chosen in a data-aware control of an empty page starts
// the page's record (a dataset's Edit on an empty set inserts) and goes
// into it; the focus stays in that control, where the grower goes on
// typing. While such a change starts its record, a window that gives a new
// record's first field or grid the focus (after a "+" or a new row) leaves
// the focus where it is: it asks NewRecordTakesFocus first.
class RecordStartedInControl {
public:
    RecordStartedInControl();
    ~RecordStartedInControl();
    RecordStartedInControl(const RecordStartedInControl &) = delete;
    RecordStartedInControl &operator=(const RecordStartedInControl &) = delete;
};

// False while a change in a control starts its record.
bool NewRecordTakesFocus();

} // namespace brumeo
