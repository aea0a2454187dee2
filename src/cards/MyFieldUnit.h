#pragma once
// Columns with built-in checks and display rules: a validated 8-bit text
// column and a validated integer column. Their checks raise EDatabaseError
// with fixed English messages naming the column by its display label.

#include "DataFieldUnit.h"

#include <QStringList>

#include <functional>

// Characters allowed in a text column.
enum class TFieldCharType { ctNone, ctDigitalAndAlpha, ctDigital, ctAlpha };

// Sign rule of an integer column.
enum class TZeroType { gtGE, gtGT, gtLE, gtLT, gtNE, gtEQ, gtNone };

// Called last in every check with the value about to be stored; may replace it,
// or refuse it by throwing.
using TFieldCheckEvent = std::function<void(TField &Sender, QVariant &Value)>;

class TMyStringField : public TStringField
{
public:
    explicit TMyStringField(const QString &fieldName, int size = DefaultSize);

    bool AllowEmpty() const { return FAllowEmpty; }
    void SetAllowEmpty(bool allowEmpty) { FAllowEmpty = allowEmpty; }
    // False: the display text is Size asterisks.
    bool CanVisible() const { return FCanVisible; }
    void SetCanVisible(bool canVisible) { FCanVisible = canVisible; }
    // True: only a record being inserted may change the value.
    bool EditReadOnly() const { return FEditReadOnly; }
    void SetEditReadOnly(bool editReadOnly) { FEditReadOnly = editReadOnly; }
    // True: a non-empty value must have exactly Size characters.
    bool FullInput() const { return FFullInput; }
    void SetFullInput(bool fullInput) { FFullInput = fullInput; }
    // Lines name=value mapping stored values to display texts.
    const QStringList &DisplayValues() const { return FDisplayValues; }
    void SetDisplayValues(const QStringList &lines) { FDisplayValues = lines; }
    // True: the value is a comma-separated list, each item mapped through DisplayValues.
    bool MultiValue() const { return FMultiValue; }
    void SetMultiValue(bool multiValue) { FMultiValue = multiValue; }
    TFieldCharType CharType() const { return FCharType; }
    void SetCharType(TFieldCharType charType) { FCharType = charType; }
    const QString &MoreInfoFormName() const { return FMoreInfoFormName; }
    void SetMoreInfoFormName(const QString &name) { FMoreInfoFormName = name; }
    const QString &MoreInfoKeyFieldName() const { return FMoreInfoKeyFieldName; }
    void SetMoreInfoKeyFieldName(const QString &name) { FMoreInfoKeyFieldName = name; }
    bool IsDisplayField() const { return FIsDisplayField; }
    void SetIsDisplayField(bool isDisplayField) { FIsDisplayField = isDisplayField; }

    TFieldCheckEvent BeforeAssignValue;
    TFieldNotifyEvent OnMoreInfo;

    // The value held before the most recent SetAsString.
    const QByteArray &LastValue() const { return FLastValue; }
    // The value before the pending change; empty when it was null.
    QByteArray OldStr() const { return OldValue().toByteArray(); }

    // Removes trailing blanks, checks, remembers the old value, stores; a blank result stores null.
    void SetAsString(const QString &text) override;
    void CheckField(QVariant &value);
    QString DisplayTextOf(const QVariant &value) const override;
    bool CanModifyWhen(bool inserting) const override;

private:
    QString MappedText(const QString &storedText) const;

    bool FAllowEmpty = true;
    bool FCanVisible = true;
    bool FEditReadOnly = false;
    bool FFullInput = false;
    QStringList FDisplayValues;
    bool FMultiValue = false;
    TFieldCharType FCharType = TFieldCharType::ctNone;
    QString FMoreInfoFormName;
    QString FMoreInfoKeyFieldName;
    bool FIsDisplayField = false;
    QByteArray FLastValue;
};

class TMyIntegerField : public TIntegerField
{
public:
    explicit TMyIntegerField(const QString &fieldName);

    bool AllowEmpty() const { return FAllowEmpty; }
    void SetAllowEmpty(bool allowEmpty) { FAllowEmpty = allowEmpty; }
    // False: the display text is "********".
    bool CanVisible() const { return FCanVisible; }
    void SetCanVisible(bool canVisible) { FCanVisible = canVisible; }
    bool EditReadOnly() const { return FEditReadOnly; }
    void SetEditReadOnly(bool editReadOnly) { FEditReadOnly = editReadOnly; }
    TZeroType GEZero() const { return FGEZero; }
    void SetGEZero(TZeroType rule) { FGEZero = rule; }
    // True: 0 reads and displays as an empty text.
    bool ZeroHide() const { return FZeroHide; }
    void SetZeroHide(bool zeroHide) { FZeroHide = zeroHide; }
    // A format with one integer placeholder (%d, %u or %x, with optional
    // "-", width and ".precision"; "%%" is a percent sign).
    const QString &DisplayFormat() const { return FDisplayFormat; }
    void SetDisplayFormat(const QString &format) { FDisplayFormat = format; }
    bool IsDisplayField() const { return FIsDisplayField; }
    void SetIsDisplayField(bool isDisplayField) { FIsDisplayField = isDisplayField; }

    TFieldCheckEvent BeforeAssignValue;

    void SetAsInteger(int value) override;
    // An empty text clears the column; any other text must be a decimal integer.
    void SetAsString(const QString &text) override;
    void CheckField(QVariant &value);
    QString TextOf(const QVariant &value) const override;
    QString DisplayTextOf(const QVariant &value) const override;
    bool CanModifyWhen(bool inserting) const override;

private:
    bool IsHidden(const QVariant &value) const;

    bool FAllowEmpty = true;
    bool FCanVisible = true;
    bool FEditReadOnly = false;
    TZeroType FGEZero = TZeroType::gtNone;
    bool FZeroHide = true;
    QString FDisplayFormat;
    bool FIsDisplayField = false;
};

// The value written through a format with one integer placeholder; any other
// text of the format is kept as it stands.
QString FormatInteger(const QString &format, int value);

// The text without the blanks (spaces and control characters) at its end, as
// the validated text column stores it.
QString TrimRightBlanks(const QString &text);
