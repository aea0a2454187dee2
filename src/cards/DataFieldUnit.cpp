/*
 * Implements the table's column classes. Each column reads and writes the value at its index in
 * the active record of the dataset it was attached to. Every write goes through StoreValue, which
 * checks the attachment and the read-only flag, stores the value, then fires OnChange. The base
 * class turns each typed accessor into an access error, and each kind overrides only the
 * conversions it supports. A kind's SetAsString parses the text and hands it to its typed setter,
 * so range and size rules apply to text as well. Text kinds store null for empty text, and 8-bit
 * text is cut to the whole characters that fit in Size bytes.
 */
#include "DataFieldUnit.h"

#include "CodePageUnit.h"
#include "MySimpleADODatasetUnit.h"

#include <QLocale>

#include <cmath>
#include <limits>

// The message is kept as UTF-8 bytes in the standard exception, and Message decodes it back.
EDatabaseError::EDatabaseError(const QString &message) : std::runtime_error(message.toStdString()) {}

namespace
{
// The system's long time format without its time-zone part: a time of day has no zone.
QString LongTimeFormat()
{
    const QString format = QLocale::system().timeFormat(QLocale::LongFormat);
    QString result;
    bool quoted = false;
    // Each quote flips the quoted state and is itself kept, so a t between quotes is literal text
    // and stays, while an unquoted t (the zone field) is dropped; "h:mm:ss AP t" becomes "h:mm:ss
    // AP ".
    for (const QChar c : format) {
        if (c == u'\'')
            quoted = !quoted;
        if (!quoted && c == u't')
            continue;
        result += c;
    }
    // Trimming removes the space that stood before the dropped zone field.
    return result.trimmed();
}

// The first `length` UTF-16 units of a text, less a high surrogate left alone at the end.
QString WholeCharacters(const QString &text, qsizetype length)
{
    if (length >= text.size())
        return text;
    // Cutting between a surrogate pair would leave half a character: with a pair at units 1 and 2
    // of a text, a length of 2 becomes 1.
    if (length > 0 && text.at(length - 1).isHighSurrogate())
        --length;
    return text.left(length);
}

int ParseInteger(const QString &text, bool *ok)
{
    // Base-10 parse of the trimmed text; for empty, non-numeric or out-of-int-range text ok is
    // false and the result is 0.
    return text.trimmed().toInt(ok, 10);
}
} // namespace

// ---- TField

TField::TField(const QString &fieldName, TFieldType dataType, int size)
    : FFieldName(fieldName), FDataType(dataType), FSize(size)
{
}

TField::~TField() = default;

// Called by the dataset, a friend, to bind the column; until then FDataSet is null and every read
// or write throws.
void TField::Attach(TMySimpleADODataset *dataSet, int index)
{
    FDataSet = dataSet;
    FIndex = index;
}

QVariant TField::Value() const
{
    if (!FDataSet)
        throw EDatabaseError(QStringLiteral("Field '%1' has no dataset").arg(DisplayLabel()));
    return FDataSet->ActiveValue(FIndex);
}

QVariant TField::OldValue() const
{
    if (!FDataSet)
        throw EDatabaseError(QStringLiteral("Field '%1' has no dataset").arg(DisplayLabel()));
    return FDataSet->OldActiveValue(FIndex);
}

void TField::Clear()
{
    // A clear is a null write through the same checks, so a read-only column refuses it and
    // OnChange still fires.
    StoreValue(QVariant());
}

void TField::StoreValue(const QVariant &value)
{
    // An unattached column is reported before a read-only one. OnChange runs only after the
    // dataset holds the new value, so a handler that reads Value sees it.
    if (!FDataSet)
        throw EDatabaseError(QStringLiteral("Field '%1' has no dataset").arg(DisplayLabel()));
    if (FReadOnly)
        throw EDatabaseError(QStringLiteral("Field '%1' cannot be modified").arg(DisplayLabel()));
    FDataSet->SetActiveValue(FIndex, value);
    if (OnChange)
        OnChange(*this);
}

QString TField::PlainText(const QVariant &value)
{
    // Null gives empty text and 8-bit bytes are decoded with AnsiToUnicode. Doubles keep 15
    // significant digits, so 1.0/3 prints as 0.333333333333333. Booleans give True or False, which
    // TBooleanField::SetAsString reads back, and times use the zone-free long format that
    // TTimeField::SetAsString tries first.
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        return QString();
    case QMetaType::QByteArray:
        return AnsiToUnicode(value.toByteArray());
    case QMetaType::Double:
        return QString::number(value.toDouble(), 'g', 15);
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QTime:
        return QLocale::system().toString(value.toTime(), LongTimeFormat());
    default:
        return value.toString();
    }
}

bool TField::CanModify() const
{
    // Passes on whether the table is inserting to the overridable rule; without a table this is
    // false.
    return CanModifyWhen(FDataSet && FDataSet->State() == TDataSetState::dsInsert);
}

bool TField::CanModifyWhen(bool) const
{
    // The base rule allows a change only on a writable column of an attached, active table.
    return !FReadOnly && FDataSet && FDataSet->Active();
}

void TField::AssignDefaultValue()
{
    // The default is text, so it goes through the kind's own parsing and checks; an empty
    // expression assigns nothing.
    if (!FDefaultExpression.isEmpty())
        SetAsString(FDefaultExpression);
}

void TField::ThrowAccessError(const QString &typeName) const
{
    throw EDatabaseError(QStringLiteral("Cannot access field '%1' as type %2").arg(DisplayLabel(), typeName));
}

void TField::ThrowInvalidValue(const QString &text, const QString &typeName) const
{
    throw EDatabaseError(QStringLiteral("'%1' is not a valid %2 value").arg(text, typeName));
}

int TField::AsInteger() const
{
    // The base class gives no typed access: each typed getter and setter here throws until a kind
    // overrides it.
    ThrowAccessError(QStringLiteral("Integer"));
}

void TField::SetAsInteger(int)
{
    ThrowAccessError(QStringLiteral("Integer"));
}

bool TField::AsBoolean() const
{
    ThrowAccessError(QStringLiteral("Boolean"));
}

void TField::SetAsBoolean(bool)
{
    ThrowAccessError(QStringLiteral("Boolean"));
}

double TField::AsFloat() const
{
    ThrowAccessError(QStringLiteral("Float"));
}

void TField::SetAsFloat(double)
{
    ThrowAccessError(QStringLiteral("Float"));
}

QTime TField::AsTime() const
{
    ThrowAccessError(QStringLiteral("Time"));
}

void TField::SetAsTime(const QTime &)
{
    ThrowAccessError(QStringLiteral("Time"));
}

QByteArray TField::AsBytes() const
{
    ThrowAccessError(QStringLiteral("Bytes"));
}

void TField::SetAsBytes(const QByteArray &)
{
    ThrowAccessError(QStringLiteral("Bytes"));
}

// ---- TTextField

int TTextField::AsInteger() const
{
    const QString text = AsString();
    bool ok = false;
    const int value = ParseInteger(text, &ok);
    // Empty text, a null value included, gives 0 without an error; other text must be a whole
    // base-10 number, so " 12 " gives 12 and "1.5" throws.
    if (!ok && !text.isEmpty())
        ThrowInvalidValue(text, QStringLiteral("integer"));
    return value;
}

bool TTextField::AsBoolean() const
{
    const QString text = AsString();
    // Only the first character counts: "yes" and "True" are true, while "1" and an empty text are
    // false.
    return !text.isEmpty() && QStringLiteral("TtYy").contains(text.front());
}

void TTextField::SetAsBoolean(bool value)
{
    // Stored as words whose first letters TTextField::AsBoolean reads back as true or false.
    SetAsString(value ? QStringLiteral("True") : QStringLiteral("False"));
}

// ---- TStringField

TStringField::TStringField(const QString &fieldName, int size)
    : TTextField(fieldName, TFieldType::ftString, size)
{
}

QByteArray TStringField::FitToSize(const QString &text) const
{
    const QByteArray bytes = UnicodeToAnsi(text);
    // Text whose bytes already fit is kept whole, and so is any text when the column has no size.
    if (Size() <= 0 || bytes.size() <= Size())
        return bytes;
    // A multi-byte code page must not lose half a character: keep the longest
    // run of whole characters whose bytes fit.
    qsizetype fits = 0;
    // Binary search over the length in UTF-16 units. A prefix of fits units is known to fit and
    // one of tooLong units is known not to, until the two are adjacent. With Size 4 and the
    // single-byte text abcdef: 3 fits, then 4 fits, then 5 is too long, so four characters are
    // kept.
    qsizetype tooLong = text.size();
    while (tooLong - fits > 1) {
        const qsizetype middle = (fits + tooLong) / 2;
        if (UnicodeToAnsi(WholeCharacters(text, middle)).size() <= Size())
            fits = middle;
        else
            tooLong = middle;
    }
    return UnicodeToAnsi(WholeCharacters(text, fits));
}

void TStringField::SetAsString(const QString &text)
{
    const QByteArray bytes = FitToSize(text);
    // Empty bytes store null; this covers an empty text and a text whose first whole character
    // alone is longer than Size bytes.
    StoreValue(bytes.isEmpty() ? QVariant() : QVariant(bytes));
}

// ---- TWideStringField

TWideStringField::TWideStringField(const QString &fieldName, int size)
    : TTextField(fieldName, TFieldType::ftWideString, size)
{
}

void TWideStringField::SetAsString(const QString &text)
{
    // Size counts UTF-16 units; a character whose surrogate pair would straddle the limit is
    // dropped whole, so the text may end one unit short.
    const QString fitted = Size() > 0 ? WholeCharacters(text, Size()) : text;
    StoreValue(fitted.isEmpty() ? QVariant() : QVariant(fitted));
}

// ---- TIntegerField

TIntegerField::TIntegerField(const QString &fieldName) : TField(fieldName, TFieldType::ftInteger) {}

void TIntegerField::SetAsString(const QString &text)
{
    // Blank text clears the value instead of failing the parse.
    if (text.trimmed().isEmpty()) {
        Clear();
        return;
    }
    bool ok = false;
    const int value = ParseInteger(text, &ok);
    if (!ok)
        ThrowInvalidValue(text, QStringLiteral("integer"));
    // Parsed text goes through SetAsInteger, so the range check also applies to typed text.
    SetAsInteger(value);
}

void TIntegerField::SetAsInteger(int value)
{
    // The range applies only when either bound is non-zero: with 1 to 99, both 0 and 100 are
    // refused, while with both bounds at 0 any int is taken.
    if (HasRange() && (value < FMinValue || value > FMaxValue))
        throw EDatabaseError(
            QStringLiteral("%1 is not a valid value for field '%2'. The allowed range is %3 to %4")
                .arg(value)
                .arg(DisplayLabel())
                .arg(FMinValue)
                .arg(FMaxValue));
    StoreValue(value);
}

void TIntegerField::SetAsFloat(double value)
{
    // std::round takes halves away from zero, so 2.5 becomes 3 and -2.5 becomes -3. The negated
    // test also refuses NaN, for which both comparisons are false.
    const double rounded = std::round(value);
    if (!(rounded >= std::numeric_limits<int>::min() && rounded <= std::numeric_limits<int>::max()))
        ThrowInvalidValue(QString::number(value), QStringLiteral("integer"));
    SetAsInteger(int(rounded));
}

// ---- TFloatField

TFloatField::TFloatField(const QString &fieldName) : TField(fieldName, TFieldType::ftFloat) {}

void TFloatField::SetAsString(const QString &text)
{
    if (text.trimmed().isEmpty()) {
        Clear();
        return;
    }
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok)
        ThrowInvalidValue(text, QStringLiteral("floating point"));
    SetAsFloat(value);
}

void TFloatField::SetAsFloat(double value)
{
    StoreValue(value);
}

int TFloatField::AsInteger() const
{
    // A null value reads as 0.0 and so gives 0; a value outside the int range throws with the
    // stored text.
    const double rounded = std::round(AsFloat());
    if (!(rounded >= std::numeric_limits<int>::min() && rounded <= std::numeric_limits<int>::max()))
        ThrowInvalidValue(AsString(), QStringLiteral("integer"));
    return int(rounded);
}

// ---- TBooleanField

TBooleanField::TBooleanField(const QString &fieldName) : TField(fieldName, TFieldType::ftBoolean) {}

void TBooleanField::SetAsString(const QString &text)
{
    // Accepts True or False in any case, or 1 and 0. Blank text clears the value, and anything
    // else, such as "yes", throws.
    const QString word = text.trimmed();
    if (word.isEmpty())
        Clear();
    else if (word.compare(u"True", Qt::CaseInsensitive) == 0 || word == u"1")
        SetAsBoolean(true);
    else if (word.compare(u"False", Qt::CaseInsensitive) == 0 || word == u"0")
        SetAsBoolean(false);
    else
        ThrowInvalidValue(text, QStringLiteral("boolean"));
}

void TBooleanField::SetAsBoolean(bool value)
{
    StoreValue(value);
}

// ---- TTimeField

TTimeField::TTimeField(const QString &fieldName) : TField(fieldName, TFieldType::ftTime) {}

void TTimeField::SetAsString(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        Clear();
        return;
    }
    // The system's long format is tried first, then ISO text such as 13:05:09.250, so text in
    // either form is read.
    QTime time = QLocale::system().toTime(trimmed, LongTimeFormat());
    if (!time.isValid())
        time = QTime::fromString(trimmed, Qt::ISODateWithMs);
    if (!time.isValid())
        ThrowInvalidValue(text, QStringLiteral("time"));
    SetAsTime(time);
}

void TTimeField::SetAsTime(const QTime &time)
{
    // An invalid time stores null, just as blank text does.
    StoreValue(time.isValid() ? QVariant(time) : QVariant());
}

// ---- TBlobField

TBlobField::TBlobField(const QString &fieldName) : TField(fieldName, TFieldType::ftBlob) {}

void TBlobField::SetAsString(const QString &text)
{
    // Text becomes bytes in the ANSI code page, so it follows the same empty-is-null rule as
    // bytes.
    SetAsBytes(UnicodeToAnsi(text));
}

void TBlobField::SetAsBytes(const QByteArray &bytes)
{
    StoreValue(bytes.isEmpty() ? QVariant() : QVariant(bytes));
}

QString TBlobField::DisplayTextOf(const QVariant &value) const
{
    // The grid shows only whether bytes are stored, never what they are.
    return value.isNull() ? QString() : QStringLiteral("(BLOB)");
}
