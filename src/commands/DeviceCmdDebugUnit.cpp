#include "DeviceCmdDebugUnit.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

static QString HexByte(char byte)
{
    return QString::fromLatin1(QByteArray(1, byte).toHex().toUpper());
}

void TDeviceCmd_91_R::DoParse()
{
    if (FCmdData.size() >= 5) {
        FTransSucc = quint8(DataByte(1));
        FSrcAddr = HexByte(DataByte(2));
        FDestAddr = HexByte(DataByte(3));
        FTransCode = HexByte(DataByte(4));
        FTransData = QString::fromLatin1(DataRest(5).toHex().toUpper());
    }
    FCmdTime = QTime::currentTime();
}

void TDeviceCmd_AddrQuery::DoPacking()
{
    FCmdData = QByteArray(1, FParamVer);
    FCmdData += IntToOffsetByte(FFDAddr);
}

void TDeviceCmd_95_R::DoParse()
{
    RequireDataSize(3);
    FParamVer = DataByte(0);
    FFDAddr = OffsetByteToInt(DataByte(1));
    FOnline = DataByte(2) == '0';
}

void TDeviceCmd_96_R::DoParse()
{
    const int onlinesWidth = 32;
    FParamVer = DataByte(0);
    FOnlines = DataRest(1).left(onlinesWidth);
}

long double RoundToCents(long double value)
{
    if (!std::isfinite(value) || std::fabs(value) >= 1e6L)
        return value;
    // The value taken to twelve decimals is the exact decimal result of the
    // line correction (at most ten decimals; the extended-precision error lies
    // far below 10^-12), so a result that is exactly a half in decimal but
    // just below it in binary (2.435) still rounds up.
    char text[64];
    std::snprintf(text, sizeof text, "%.12Lf", std::fabs(value));
    const char *point = std::strchr(text, '.');
    long long cents = std::strtoll(text, nullptr, 10) * 100 + (point[1] - '0') * 10 + (point[2] - '0');
    if (point[3] >= '5')
        ++cents;
    const long double rounded = cents / 100.0L;
    return value < 0 ? -rounded : rounded;
}

// Line correction of a measured voltage: a fifth of its distance from the
// reference, plus the offset; a reading of 0 stays 0.
static long double CorrectedVoltage(long double measured, long double reference, long double offset)
{
    if (measured == 0)
        return 0;
    return RoundToCents((measured - reference) / 5 + measured + offset);
}

void TDeviceCmd_97_R::DoParse()
{
    RequireDataSize(6);
    FParamVer = DataByte(0);
    FFDAddr = OffsetByteToInt(DataByte(1));
    if (DataBytes(2, 4) == QByteArray(4, char(0x80))) {
        FOnline = false;
        return;
    }
    FOnline = true;
    FStandByVoltage = CorrectedVoltage(VoltageReading(DataByte(2), DataByte(3)) * VoltageStep, 18.2L, 1.8L);
    FWorkVoltage = CorrectedVoltage(VoltageReading(DataByte(4), DataByte(5)) * VoltageStep, 17.5L, 1.7L);
    if (FStandByVoltage < FWorkVoltage)
        FWorkVoltage = FStandByVoltage - 0.5L;
}
