#pragma once

#include <QSpinBox>
#include <functional>

namespace brumeo {

// A whole number with up and down buttons inside a range; OnChange runs
// after every change of the value, by typing or by the buttons.
class SpinEdit : public QSpinBox {
    Q_OBJECT
public:
    explicit SpinEdit(QWidget *parent = nullptr);

    int Value() const { return value(); }
    void SetValue(int v) { setValue(v); }
    void SetRange(int minValue, int maxValue) { setRange(minValue, maxValue); }

    std::function<void(SpinEdit &)> OnChange;
};

} // namespace brumeo
