#pragma once
// Columns of the in-memory table: the data error, the common column class and
// one class per kind of stored value (8-bit and 16-bit text, integer, float,
// boolean, time of day, byte blob).

#include <QByteArray>
#include <QString>
#include <QTime>
#include <QVariant>
#include <Qt>

#include <functional>
#include <stdexcept>

class TMySimpleADODataset;

// An error of the table or of a column check; carries the message shown to the user.
class EDatabaseError : public std::runtime_error
{
public:
    explicit EDatabaseError(const QString &message);
    QString Message() const { return QString::fromUtf8(what()); }
};

enum class TFieldType { ftWideString, ftString, ftInteger, ftFloat, ftBoolean, ftTime, ftBlob };

// A column of a table. Values are read from and written to the table's active
// record: the pending record while editing or inserting, else the current one.
// Stored values are null (an invalid QVariant) or of the kind's type: QString
// (16-bit text), QByteArray (8-bit text in the PC's ANSI code page, blob), int,
// double, bool, QTime.
class TField
{
public:
    using TFieldNotifyEvent = std::function<void(TField &Sender)>;

    TField(const QString &fieldName, TFieldType dataType, int size = 0);
    virtual ~TField();
    TField(const TField &) = delete;
    TField &operator=(const TField &) = delete;

    const QString &FieldName() const { return FFieldName; }
    TFieldType DataType() const { return FDataType; }
    // Maximum length of a text (bytes of 8-bit text, characters of 16-bit text); 0 for other kinds.
    int Size() const { return FSize; }
    // Position among the table's columns.
    int Index() const { return FIndex; }
    TMySimpleADODataset *DataSet() const { return FDataSet; }

    QString DisplayLabel() const { return FDisplayLabel.isEmpty() ? FFieldName : FDisplayLabel; }
    void SetDisplayLabel(const QString &label) { FDisplayLabel = label; }
    bool Required() const { return FRequired; }
    void SetRequired(bool required) { FRequired = required; }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool readOnly) { FReadOnly = readOnly; }
    Qt::Alignment Alignment() const { return FAlignment; }
    void SetAlignment(Qt::Alignment alignment) { FAlignment = alignment; }
    const QString &DefaultExpression() const { return FDefaultExpression; }
    void SetDefaultExpression(const QString &expression) { FDefaultExpression = expression; }

    // Fired after a value was stored in the active record.
    TFieldNotifyEvent OnChange;

    // The value of the active record (null on an empty table).
    QVariant Value() const;
    bool IsNull() const { return Value().isNull(); }
    void Clear();
    // The value before the pending change: the stored record's while editing,
    // null while inserting, the current value while browsing.
    QVariant OldValue() const;

    QString AsString() const { return TextOf(Value()); }
    virtual void SetAsString(const QString &text) = 0;
    virtual int AsInteger() const;
    virtual void SetAsInteger(int value);
    virtual bool AsBoolean() const;
    virtual void SetAsBoolean(bool value);
    virtual double AsFloat() const;
    virtual void SetAsFloat(double value);
    virtual QTime AsTime() const;
    virtual void SetAsTime(const QTime &time);
    virtual QByteArray AsBytes() const;
    virtual void SetAsBytes(const QByteArray &bytes);

    QString DisplayText() const { return DisplayTextOf(Value()); }
    // Text and display text of any stored value of this column, so that every
    // record can be shown without moving the table's current record.
    virtual QString TextOf(const QVariant &value) const { return PlainText(value); }
    virtual QString DisplayTextOf(const QVariant &value) const { return TextOf(value); }
    // The kind's own text of a stored value, without any display rule.
    static QString PlainText(const QVariant &value);

    // Whether the value of the active record may change; a record being
    // inserted is judged with `inserting`.
    bool CanModify() const;
    virtual bool CanModifyWhen(bool inserting) const;
    // Assigns the default expression, when there is one, through SetAsString.
    void AssignDefaultValue();

protected:
    // Stores a value in the active record and fires OnChange.
    void StoreValue(const QVariant &value);
    [[noreturn]] void ThrowAccessError(const QString &typeName) const;
    [[noreturn]] void ThrowInvalidValue(const QString &text, const QString &typeName) const;

private:
    friend class TMySimpleADODataset;
    void Attach(TMySimpleADODataset *dataSet, int index);

    QString FFieldName;
    TFieldType FDataType;
    int FSize;
    int FIndex = -1;
    TMySimpleADODataset *FDataSet = nullptr;
    QString FDisplayLabel;
    bool FRequired = false;
    bool FReadOnly = false;
    Qt::Alignment FAlignment = Qt::AlignLeft;
    QString FDefaultExpression;
};

// What the two text kinds share: reading and writing numbers and truth values as text.
class TTextField : public TField
{
public:
    static constexpr int DefaultSize = 20;
    using TField::TField;

    int AsInteger() const override;
    void SetAsInteger(int value) override { SetAsString(QString::number(value)); }
    // True when the text starts with T or Y (either case).
    bool AsBoolean() const override;
    void SetAsBoolean(bool value) override;
};

// Text of 8-bit characters in the PC's ANSI code page, at most Size bytes; a
// longer text is cut, and an empty text stores null.
class TStringField : public TTextField
{
public:
    explicit TStringField(const QString &fieldName, int size = DefaultSize);

    QByteArray AsAnsiString() const { return Value().toByteArray(); }
    void SetAsString(const QString &text) override;

protected:
    // The text in the ANSI code page, cut after the last whole character that fits in Size bytes.
    QByteArray FitToSize(const QString &text) const;
};

// Text of 16-bit characters, at most Size characters; an empty text stores null.
class TWideStringField : public TTextField
{
public:
    explicit TWideStringField(const QString &fieldName, int size = DefaultSize);
    void SetAsString(const QString &text) override;
};

// 32-bit signed integer; MinValue and MaxValue, when either is non-zero, bound the values.
class TIntegerField : public TField
{
public:
    explicit TIntegerField(const QString &fieldName);

    int MinValue() const { return FMinValue; }
    void SetMinValue(int value) { FMinValue = value; }
    int MaxValue() const { return FMaxValue; }
    void SetMaxValue(int value) { FMaxValue = value; }

    void SetAsString(const QString &text) override;
    int AsInteger() const override { return Value().toInt(); }
    void SetAsInteger(int value) override;
    double AsFloat() const override { return AsInteger(); }
    void SetAsFloat(double value) override;

protected:
    bool HasRange() const { return FMinValue != 0 || FMaxValue != 0; }

private:
    int FMinValue = 0;
    int FMaxValue = 0;
};

class TFloatField : public TField
{
public:
    explicit TFloatField(const QString &fieldName);
    void SetAsString(const QString &text) override;
    double AsFloat() const override { return Value().toDouble(); }
    void SetAsFloat(double value) override;
    int AsInteger() const override;
    void SetAsInteger(int value) override { SetAsFloat(value); }
};

class TBooleanField : public TField
{
public:
    explicit TBooleanField(const QString &fieldName);
    void SetAsString(const QString &text) override;
    bool AsBoolean() const override { return Value().toBool(); }
    void SetAsBoolean(bool value) override;
};

// Time of day; its text is the system's long time format.
class TTimeField : public TField
{
public:
    explicit TTimeField(const QString &fieldName);
    void SetAsString(const QString &text) override;
    QTime AsTime() const override { return Value().toTime(); }
    void SetAsTime(const QTime &time) override;
};

// Bytes without a length limit; its text is the bytes in the ANSI code page.
class TBlobField : public TField
{
public:
    explicit TBlobField(const QString &fieldName);
    void SetAsString(const QString &text) override;
    QByteArray AsBytes() const override { return Value().toByteArray(); }
    void SetAsBytes(const QByteArray &bytes) override;
    QString DisplayTextOf(const QVariant &value) const override;
};
