#pragma once
// The spin box of the parameter pages. A number typed beyond the range stays
// in the box while it is typed and is brought to the nearest limit when the
// box is validated (focus leaves it, or a download or save takes its value);
// a plain QSpinBox refuses the keystroke instead, so "700" typed into a box
// that ends at 600 would leave "70".

#include <QSpinBox>

class TParamSpinBox : public QSpinBox
{
public:
    using QSpinBox::QSpinBox;

protected:
    QValidator::State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;
};
