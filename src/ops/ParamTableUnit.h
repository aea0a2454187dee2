#pragma once
// The door station's parameters: the device record's field names (as the
// command line names them), in the order of the "Parameter" and "Advance"
// pages, with the captions, ranges and item lists of those pages. Used by the
// command-line tool and the commissioning report.

#include "DeviceDataUnit.h"

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// Which download carries a parameter: 0x30 (basic) or 0x40 (advanced).
enum class TParamGroup { Basic, Advanced };

enum class TParamKind {
    Number,       // a whole number within Minimum..Maximum
    Items,        // an index into a fixed item list
    ToneList,     // an index into the device's tone list
    LanguageList, // an index into the device's language list
    Code,         // a text of exactly Width characters (unlock codes, input mode)
    ReadOnly,     // read from the device, never written (counters, bus address)
};

struct TParamDef {
    const char *Name = nullptr;
    const QString *Caption = nullptr; // the keyed caption of the page's control
    TParamGroup Group = TParamGroup::Basic;
    TParamKind Kind = TParamKind::Number;
    int Minimum = 0;
    int Maximum = 0;                        // Number; Items: the last index
    int Width = 0;                          // Code: characters it travels with
    std::vector<const QString *> ItemTexts; // Items: the keyed texts of the list
    // The record's field: a number, or (Code and the bus address) 8-bit text.
    int (TDevice_ZAN64S::*GetNumber)() const = nullptr;
    void (TDevice_ZAN64S::*SetNumber)(int) = nullptr;
    const QByteArray &(TDevice_ZAN64S::*GetBytes)() const = nullptr;
    void (TDevice_ZAN64S::*SetBytes)(const QByteArray &) = nullptr;

    QString Label() const { return QLatin1String(Name); }
    bool Writable() const { return Kind != TParamKind::ReadOnly; }
    bool HasFixedRange() const { return Kind == TParamKind::Number || Kind == TParamKind::Items; }
    bool IsDeviceList() const { return Kind == TParamKind::ToneList || Kind == TParamKind::LanguageList; }
};

// Every parameter, basic ones first, in page order.
const std::vector<TParamDef> &ParamTable();
// The parameter of that name (letter case ignored), or nullptr.
const TParamDef *FindParam(const QString &name);

// The device's own item lists, read during a command that needs them.
struct TDeviceLists {
    QStringList Tones;
    QStringList Languages;
};

// A parameter's value in the record, as text and as JSON.
QString ParamText(const TParamDef &param, const TDevice_ZAN64S &device);
QJsonValue ParamJson(const TParamDef &param, const TDevice_ZAN64S &device);
// The item text the value stands for, or empty when it is no list or out of range.
QString ParamItemText(const TParamDef &param, const TDevice_ZAN64S &device, const TDeviceLists &lists);

// Why the value is not one the pages offer (the spin box range, the item
// list, the device's tone or language list); empty when it is one.
QString ParamRangeError(const TParamDef &param, int value, const TDeviceLists &lists);
// Which writable number parameters a record check looks at.
using TParamFilter = std::function<bool(const TParamDef &param)>;
// Every writable value of the record that the pages would not offer, one
// ParamRangeError line each, in page order; only the parameters the filter
// accepts (all without one).
QStringList RecordRangeErrors(const TDevice_ZAN64S &device, const TDeviceLists &lists,
                              const TParamFilter &checked = {});
// The same lines joined into one text; empty when every value is within range.
QString RecordRangeError(const TDevice_ZAN64S &device, const TDeviceLists &lists);
