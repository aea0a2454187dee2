/*
 * Lets a whole number outside the range stay in the box while it is typed, and brings it to the
 * nearest limit when the box fixes its text up; text that holds no whole number is handled by
 * QSpinBox as usual.
 */
#include "ParamSpinBoxUnit.h"

#include <algorithm>
#include <optional>

namespace
{

// The whole number the text holds, if it holds one.
std::optional<qlonglong> TypedNumber(const QString &text)
{
    bool ok = false;
    const qlonglong number = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qlonglong>(number) : std::nullopt;
}

} // namespace

QValidator::State TParamSpinBox::validate(QString &input, int &pos) const
{
    const QValidator::State state = QSpinBox::validate(input, pos);
    // With a range of 0 to 600, "700" is Invalid to QSpinBox but holds a number, so it is
    // Intermediate and the keystroke stays.
    if (state == QValidator::Invalid && TypedNumber(input))
        return QValidator::Intermediate;
    return state;
}

void TParamSpinBox::fixup(QString &input) const
{
    if (const std::optional<qlonglong> number = TypedNumber(input))
        input = QString::number(std::clamp<qlonglong>(*number, minimum(), maximum()));
    else
        QSpinBox::fixup(input);
}
