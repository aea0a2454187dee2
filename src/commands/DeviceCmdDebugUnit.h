#pragma once
// Bus diagnostics and trace commands, codes 0x90 to 0x97: start and stop the
// station's bus trace, the trace records it forwards, the online state and the
// supply voltages of one bus address.
//
// Short payloads: a trace record of fewer than 5 bytes leaves its transfer
// fields empty; the 0x95, 0x96 and 0x97 replies reject a payload shorter than
// the fields they read (0x96: its PV byte).

#include "DeviceCmdUnit.h"

#include <QTime>

// 0x90: start the bus trace.
class TDeviceCmd_90_S : public TDeviceCmdOf<TDeviceCmd_90_S, TDeviceCmd_PVOnly>
{
};

// 0x91: one bus transfer seen by the station while tracing. Addresses and the
// code are two upper-case hexadecimal digits, the data two per byte.
class TDeviceCmd_91_R : public TDeviceCmdOf<TDeviceCmd_91_R>
{
public:
    void DoParse() override;

    const QString &DestAddr() const { return FDestAddr; }
    const QString &SrcAddr() const { return FSrcAddr; }
    const QString &TransCode() const { return FTransCode; }
    // The status byte's value; 0x30 means the transfer succeeded.
    int TransSucc() const { return FTransSucc; }
    const QString &TransData() const { return FTransData; }
    // Local time of day when the record was parsed (when the link received it).
    const QTime &CmdTime() const { return FCmdTime; }

private:
    QString FDestAddr;
    QString FSrcAddr;
    QString FTransCode;
    int FTransSucc = 0;
    QString FTransData;
    QTime FCmdTime{0, 0};
};

// 0x92: stop the bus trace.
class TDeviceCmd_92_S : public TDeviceCmdOf<TDeviceCmd_92_S, TDeviceCmd_PVOnly>
{
};

// 0x93 and 0x94 travel with an empty payload.
class TDeviceCmd_93_S : public TDeviceCmdOf<TDeviceCmd_93_S>
{
public:
    void DoPacking() override { FCmdData.clear(); }
};

class TDeviceCmd_94_S : public TDeviceCmdOf<TDeviceCmd_94_S>
{
public:
    void DoPacking() override { FCmdData.clear(); }
};

// A question about one bus address: PV, then the address as an offset byte.
class TDeviceCmd_AddrQuery : public TBaseDeviceCmd
{
public:
    void DoPacking() override;

    int FDAddr() const { return FFDAddr; }
    void SetFDAddr(int value) { FFDAddr = value; }

protected:
    using TBaseDeviceCmd::TBaseDeviceCmd;

private:
    int FFDAddr = 0;
};

// 0x95: is the device at an address online?
class TDeviceCmd_95_S : public TDeviceCmdOf<TDeviceCmd_95_S, TDeviceCmd_AddrQuery>
{
};

class TDeviceCmd_95_R : public TDeviceCmdOf<TDeviceCmd_95_R>
{
public:
    void DoParse() override;

    int FDAddr() const { return FFDAddr; }
    bool Online() const { return FOnline; }

private:
    int FFDAddr = 0;
    bool FOnline = false;
};

class TDeviceCmd_96_S : public TDeviceCmdOf<TDeviceCmd_96_S, TDeviceCmd_PVOnly>
{
};

class TDeviceCmd_96_R : public TDeviceCmdOf<TDeviceCmd_96_R>
{
public:
    void DoParse() override;

    // Up to 32 bytes after the PV, unchanged.
    const QByteArray &Onlines() const { return FOnlines; }

private:
    QByteArray FOnlines;
};

// 0x97: the standby and working voltage of the device at an address.
class TDeviceCmd_97_S : public TDeviceCmdOf<TDeviceCmd_97_S, TDeviceCmd_AddrQuery>
{
};

// Voltages are corrected for the line and rounded to two decimals (halves away
// from zero); four bytes 0x80 mean the device is offline (voltages 0).
class TDeviceCmd_97_R : public TDeviceCmdOf<TDeviceCmd_97_R>
{
public:
    void DoParse() override;

    int FDAddr() const { return FFDAddr; }
    long double StandByVoltage() const { return FStandByVoltage; }
    long double WorkVoltage() const { return FWorkVoltage; }
    bool Online() const { return FOnline; }

private:
    int FFDAddr = 0;
    long double FStandByVoltage = 0;
    long double FWorkVoltage = 0;
    bool FOnline = false;
};

// Rounds to two decimals with halves away from zero, decided on the value
// taken to twelve decimals, so a decimal half stored just below it in binary
// rounds up.
long double RoundToCents(long double value);
