/*
 * Checks and display texts of the validated text and integer fields, plus the integer formatter.
 * Setters trim, run CheckField and then store; CheckField runs the field's own rules (length,
 * characters, sign, range) and calls the BeforeAssignValue hook last, which may replace the value.
 * Display texts mask hidden fields, map stored values through name=value lines, or format integers
 * with FormatInteger, which reads the placeholder itself.
 */
#include "MyFieldUnit.h"

#include <algorithm>

namespace
{
// A blank is a space or a control character.
bool IsBlank(QChar c)
{
    // Tab, newline and NUL count as blanks, as does every code up to U+0020.
    return c.unicode() <= u' ';
}

QString TrimBlanks(const QString &text)
{
    qsizetype start = 0;
    while (start < text.size() && IsBlank(text.at(start)))
        ++start;
    return TrimRightBlanks(text.mid(start));
}

bool IsAllowedChar(QChar c, TFieldCharType charType)
{
    const char16_t code = c.unicode();
    const bool digit = code >= u'0' && code <= u'9';
    // '-' and '_' count as letters, so ctAlpha accepts "A-b_"; letters outside ASCII are refused.
    const bool alpha =
        (code >= u'A' && code <= u'Z') || (code >= u'a' && code <= u'z') || code == u'-' || code == u'_';
    switch (charType) {
    case TFieldCharType::ctNone:
        return true;
    case TFieldCharType::ctDigitalAndAlpha:
        return digit || alpha;
    case TFieldCharType::ctDigital:
        return digit;
    case TFieldCharType::ctAlpha:
        return alpha;
    }
    // Reached only for a value outside the enum.
    return false;
}

[[noreturn]] void ThrowFieldError(const char *message, const TField &field)
{
    throw EDatabaseError(QString::fromLatin1(message).arg(field.DisplayLabel()));
}
} // namespace

QString TrimRightBlanks(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && IsBlank(text.at(end - 1)))
        --end;
    return text.left(end);
}

// ---- TMyStringField

TMyStringField::TMyStringField(const QString &fieldName, int size) : TStringField(fieldName, size) {}

void TMyStringField::SetAsString(const QString &text)
{
    // Trailing blanks go before checking; leading blanks stay and are checked like any character.
    QVariant value = TrimRightBlanks(text);
    CheckField(value);
    // Taken only after the checks pass, so a refused value leaves it unchanged.
    FLastValue = AsAnsiString();
    const QByteArray stored = FitToSize(value.toString());
    // The blank test looks at the bytes as fitted, so text that is blank after fitting stores
    // null.
    const bool blank = std::all_of(stored.begin(), stored.end(), [](char c) { return quint8(c) <= ' '; });
    StoreValue(blank ? QVariant() : QVariant(stored));
}

void TMyStringField::CheckField(QVariant &value)
{
    const QString text = value.toString();
    if (FFullInput) {
        // Length counts after trimming both ends; with Size 8, "" and "12345678" pass, "1234"
        // throws.
        const qsizetype length = TrimBlanks(text).size();
        if (length != 0 && length != Size())
            ThrowFieldError("Field [%1] Insufficient digits or chars", *this);
    }
    if (FCharType != TFieldCharType::ctNone)
        for (const QChar c : text)
            if (!IsAllowedChar(c, FCharType))
                ThrowFieldError("Field [%1] Illegal char included", *this);
    if (BeforeAssignValue)
        BeforeAssignValue(*this, value);
}

QString TMyStringField::MappedText(const QString &storedText) const
{
    // The right-trimmed value is compared, case-sensitively, with the text before the first '=';
    // the first match wins, and no match gives an empty text.
    const QString name = TrimRightBlanks(storedText);
    for (const QString &line : FDisplayValues) {
        const qsizetype separator = line.indexOf(u'=');
        if (separator >= 0 && QStringView(line).left(separator) == name)
            return line.mid(separator + 1);
    }
    return QString();
}

QString TMyStringField::DisplayTextOf(const QVariant &value) const
{
    if (!FCanVisible)
        return QString(Size(), u'*');
    const QString text = TextOf(value);
    if (FDisplayValues.isEmpty())
        return text;
    if (!FMultiValue)
        return MappedText(text);
    QString result;
    // With lines "1=Door" and "2=Gate", "1,2" shows "Door,Gate"; an unmapped leading item adds
    // nothing, so "9,1" shows "Door".
    for (const QString &item : text.split(u',')) {
        const QString mapped = MappedText(item);
        result = result.isEmpty() ? mapped : result + u',' + mapped;
    }
    return result;
}

bool TMyStringField::CanModifyWhen(bool inserting) const
{
    // A record being inserted overrides EditReadOnly; the base field still has the last word.
    return (inserting || !FEditReadOnly) && TStringField::CanModifyWhen(inserting);
}

// ---- TMyIntegerField

TMyIntegerField::TMyIntegerField(const QString &fieldName) : TIntegerField(fieldName) {}

void TMyIntegerField::SetAsInteger(int value)
{
    QVariant checked = value;
    CheckField(checked);
    // The hook may turn the value null, which clears the field.
    if (checked.isNull()) {
        Clear();
        return;
    }
    bool ok = false;
    const int accepted = checked.toInt(&ok);
    // The hook may replace the value with one that is no integer.
    if (!ok)
        throw EDatabaseError(QStringLiteral("Wrong format digits!"));
    TIntegerField::SetAsInteger(accepted);
}

void TMyIntegerField::SetAsString(const QString &text)
{
    const QString trimmed = TrimBlanks(text);
    // A blank text clears the field without running any check or the hook.
    if (trimmed.isEmpty()) {
        Clear();
        return;
    }
    bool ok = false;
    // Decimal only: "0x10", "1.5" and values beyond the int range are refused.
    const int value = trimmed.toInt(&ok, 10);
    if (!ok)
        throw EDatabaseError(QStringLiteral("Wrong format digits!"));
    SetAsInteger(value);
}

void TMyIntegerField::CheckField(QVariant &value)
{
    // Null skips the sign and range rules but still reaches the hook.
    if (!value.isNull()) {
        const int v = value.toInt();
        switch (FGEZero) {
        case TZeroType::gtGE:
            if (v < 0)
                ThrowFieldError("Field [%1] can't less than zero", *this);
            break;
        case TZeroType::gtGT:
            if (v <= 0)
                ThrowFieldError("Field [%1] must large than zero", *this);
            break;
        case TZeroType::gtLE:
            if (v > 0)
                ThrowFieldError("Field [%1] can't large than zero", *this);
            break;
        case TZeroType::gtLT:
            if (v >= 0)
                ThrowFieldError("Field [%1] must less than zero", *this);
            break;
        case TZeroType::gtNE:
            if (v == 0)
                ThrowFieldError("Field [%1] can't equal to zero", *this);
            break;
        case TZeroType::gtEQ:
            if (v != 0)
                ThrowFieldError("Field [%1] must be zero", *this);
            break;
        case TZeroType::gtNone:
            break;
        }
        // The range applies on top of the sign rule.
        if (HasRange() && (v < MinValue() || v > MaxValue()))
            ThrowFieldError("Field [%1] illegal range of input", *this);
    }
    if (BeforeAssignValue)
        BeforeAssignValue(*this, value);
}

bool TMyIntegerField::IsHidden(const QVariant &value) const
{
    // ZeroHide is on by default, so 0 reads and shows as empty.
    return value.isNull() || (FZeroHide && value.toInt() == 0);
}

QString TMyIntegerField::TextOf(const QVariant &value) const
{
    return IsHidden(value) ? QString() : QString::number(value.toInt());
}

QString TMyIntegerField::DisplayTextOf(const QVariant &value) const
{
    // Always eight asterisks, unlike the text field's Size-long mask.
    if (!FCanVisible)
        return QStringLiteral("********");
    if (IsHidden(value))
        return QString();
    if (!FDisplayFormat.isEmpty())
        return FormatInteger(FDisplayFormat, value.toInt());
    return QString::number(value.toInt());
}

bool TMyIntegerField::CanModifyWhen(bool inserting) const
{
    return (inserting || !FEditReadOnly) && TIntegerField::CanModifyWhen(inserting);
}

// ---- Display format

QString FormatInteger(const QString &format, int value)
{
    QString result;
    bool used = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        if (format[i] != u'%') {
            result += format[i];
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == u'%') {
            result += u'%';
            ++i;
            continue;
        }
        // %[-][width][.precision](d|u|x), read without ever handing the format to printf.
        qsizetype j = i + 1;
        const bool leftAlign = j < format.size() && format[j] == u'-';
        if (leftAlign)
            ++j;
        int width = 0;
        // Width stops growing at 1000; a digit left over is then read as the type, so "%12345d" is
        // kept as text.
        while (j < format.size() && format[j].isDigit() && width < 1000)
            width = width * 10 + format[j++].digitValue();
        int precision = -1;
        if (j < format.size() && format[j] == u'.') {
            precision = 0;
            ++j;
            while (j < format.size() && format[j].isDigit() && precision < 1000)
                precision = precision * 10 + format[j++].digitValue();
        }
        const QChar type = j < format.size() ? format[j].toLower() : QChar();
        // Only the first valid placeholder is converted; later or unknown ones keep their '%' and
        // the characters after it are copied as text.
        if (used || (type != u'd' && type != u'u' && type != u'x')) {
            result += format[i];
            continue;
        }
        QString digits;
        // The magnitude is taken in 64 bits so INT_MIN fits; the sign comes after zero padding, so
        // "%.4d" with -7 gives "-0007".
        if (type == u'd')
            digits = QString::number(qAbs(qint64(value)));
        else if (type == u'u')
            digits = QString::number(quint32(value));
        else
            digits = QString::number(quint32(value), 16).toUpper();
        if (precision > digits.size())
            digits = QString(precision - digits.size(), u'0') + digits;
        if (type == u'd' && value < 0)
            digits.prepend(u'-');
        // The width counts the sign too; "%-5d" with 42 gives "42" and three spaces.
        result += leftAlign ? digits.leftJustified(width) : digits.rightJustified(width);
        used = true;
        // The loop's increment then steps past the type character.
        i = j;
    }
    return result;
}
