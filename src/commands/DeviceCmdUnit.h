#pragma once
// Command framework: the base of every device command, the class references
// that create command objects, the plain success reply and the registry that
// maps a direction and a command code to a command class.
//
// A send class (TDeviceCmd_xx_S) packs its fields into CmdData in DoPacking();
// a reply class (TDeviceCmd_xx_R) reads CmdData into its fields in DoParse().
//
// Parse failures: DoParse() throws EConvertError (BaseDataUnit.h) when the
// payload holds a malformed number or is rejected by the class's own rule (for
// most replies: a payload shorter than its fixed layout). Whoever parses a
// reply catches any exception from DoParse() and drops the reply object.
// No parser reads beyond the end of CmdData.
//
// Packing failures: DoPacking() throws EConvertError only where a text field
// must hold a number (serial number, card numbers, user codes, room address).

#include "BaseDataUnit.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <mutex>
#include <vector>

class TBaseDeviceCmd;

// A 10-bit voltage reading from two payload bytes: the low 3 bits of the first
// and the low 7 bits of the second; each step is VoltageStep volts.
int VoltageReading(char high, char low);
inline constexpr long double VoltageStep = 0.02783203125L; // 57/2048

// Payload text with blanks and control bytes removed at both ends.
QByteArray TrimPayloadText(const QByteArray &bytes);

// Commands that only read from the device and change nothing there: asking
// one of them again is harmless.
bool IsReadQueryCode(quint8 code);

// Class reference of a command class: creating an object through it runs that
// class's own constructor. Each class has exactly one reference,
// DeviceCmdClassOf<T>; references are compared by address.
struct TDeviceCmdClass {
    std::unique_ptr<TBaseDeviceCmd> (*CreateFn)();

    std::unique_ptr<TBaseDeviceCmd> Create() const { return CreateFn(); }
};

template <typename T> std::unique_ptr<TBaseDeviceCmd> CreateDeviceCmd()
{
    return std::make_unique<T>();
}

template <typename T> inline constexpr TDeviceCmdClass DeviceCmdClassOf{&CreateDeviceCmd<T>};

class TBaseDeviceCmd
{
public:
    virtual ~TBaseDeviceCmd() = default;
    TBaseDeviceCmd(const TBaseDeviceCmd &) = delete;
    TBaseDeviceCmd &operator=(const TBaseDeviceCmd &) = delete;

    // Fills the fields from CmdData; throws EConvertError on a payload it
    // cannot read (see the top of this file).
    virtual void DoParse() {}
    // Builds CmdData from the fields, always starting from an empty payload.
    virtual void DoPacking() {}

    const QByteArray &CmdData() const { return FCmdData; }
    void SetCmdData(const QByteArray &value) { FCmdData = value; }
    quint8 CmdCode() const { return FCmdCode; }
    void SetCmdCode(quint8 value) { FCmdCode = value; }
    int TimeOutLen() const { return FTimeOutLen; }
    void SetTimeOutLen(int value) { FTimeOutLen = value; }
    bool WantReturnData() const { return FWantReturnData; }
    void SetWantReturnData(bool value) { FWantReturnData = value; }
    char ParamVer() const { return FParamVer; }
    void SetParamVer(char value) { FParamVer = value; }

protected:
    // The object takes the code under which its own class is registered
    // (0 when the class is not registered).
    explicit TBaseDeviceCmd(const TDeviceCmdClass &ownClass);

    // Bounds-checked reads of CmdData: throw EConvertError when the payload
    // ends before the requested bytes.
    void RequireDataSize(int size) const;
    char DataByte(int offset) const;
    QByteArray DataBytes(int offset, int width) const;
    // The payload from offset to its end (empty when offset is at or past it).
    QByteArray DataRest(int offset) const;
    // Payload text of a fixed width with blanks and control bytes trimmed at
    // both ends, converted from the ANSI code page.
    QString DataTrimmedText(int offset, int width) const;

    QByteArray FCmdData;
    quint8 FCmdCode = 0;
    int FTimeOutLen = 2000;
    bool FWantReturnData = false;
    char FParamVer = '0';
};

// Gives a concrete command class its constructor: the object learns the code of
// Self from the registry. Base is TBaseDeviceCmd or an unregistered
// intermediate class with a constructor taking the class reference.
template <typename Self, typename Base = TBaseDeviceCmd> class TDeviceCmdOf : public Base
{
public:
    TDeviceCmdOf() : Base(DeviceCmdClassOf<Self>) {}
};

// A command whose payload is the PV byte alone (unregistered base).
class TDeviceCmd_PVOnly : public TBaseDeviceCmd
{
public:
    void DoPacking() override;

protected:
    using TBaseDeviceCmd::TBaseDeviceCmd;
};

// Plain reply that only reports whether the device carried out the command:
// SuccCode '1' means it did. Payloads shorter than 2 bytes are rejected.
class TDeviceCmd_Ret : public TBaseDeviceCmd
{
public:
    TDeviceCmd_Ret() : TDeviceCmd_Ret(DeviceCmdClassOf<TDeviceCmd_Ret>) {}
    void DoParse() override;

    char SuccCode() const { return FSuccCode; }

protected:
    explicit TDeviceCmd_Ret(const TDeviceCmdClass &ownClass) : TBaseDeviceCmd(ownClass) {}

private:
    char FSuccCode = 0;
};

// The command registry. Keys are the direction ("S" sent, "R" reply) followed
// by the code as two upper-case hexadecimal digits, e.g. "S30", "RC0".
class TDeviceCmdManager
{
public:
    TDeviceCmdManager() = default;
    TDeviceCmdManager(const TDeviceCmdManager &) = delete;
    TDeviceCmdManager &operator=(const TDeviceCmdManager &) = delete;

    // Appends an entry; an existing entry with the same key is not looked for.
    void AddCmdClass(const QString &aTransType, quint8 aCode, const TDeviceCmdClass &aCmdClass);
    // The class of the first entry with this key, or nullptr.
    const TDeviceCmdClass *GetCmdClass(const QString &aTransType, quint8 aCode) const;
    // The code of the first entry holding the class, or 0.
    quint8 GetCmdClassCode(const TDeviceCmdClass &aClass) const;
    // Enters every command class of the device, in the fixed order of the
    // command table. Runs only once per registry: later calls do nothing.
    void RegisterDeviceCmds();

    int Count() const { return int(FCmdClassList.size()); }

private:
    struct TCmdClassEntry {
        QString Key;
        const TDeviceCmdClass *CmdClass;
    };
    std::vector<TCmdClassEntry> FCmdClassList;
    std::once_flag FRegistered;
};

// The program's registry. It is filled with every device command while the
// program starts (before main), so it is only read afterwards and needs no
// lock; calling RegisterDeviceCmds() on it again is harmless. Command objects
// must not be created by static initialisers of other files.
extern TDeviceCmdManager DeviceCmdManager;
