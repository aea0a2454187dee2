/*
 * Runs the "ports" and "doctor" commands. RunPortsCommand lists the COM port entries and the USB
 * serial adapters, then prints them either as lines or, with --json, as one indented JSON object.
 * RunDoctorCommand runs the self-check of the serial link on the path from the link's StartStation
 * and writes each result line as it arrives. A failed check ends the command through Abort.
 */
#include "CliPortsUnit.h"

#include "LanguageStringsUnit.h"
#include "PortDiscoveryUnit.h"
#include "PortDoctorUnit.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace
{

// For example, 3 gives "COM3".
QString ComPortName(int comPort)
{
    return QStringLiteral("COM%1").arg(comPort);
}

// COMn=DEVICE  # present, then Adapter[i]=LINK  # DEVICE, COMn
void PrintPorts(QTextStream &out, const QList<TComPortEntry> &ports, const QList<TSerialAdapter> &adapters)
{
    // Each entry states in its note whether the port is present.
    for (const TComPortEntry &port : ports)
        out << ComPortName(port.ComPort) << '=' << port.DevicePath << "  # "
            << (port.Present ? Texts::APP_PortPresent : Texts::APP_PortAbsent) << '\n';
    // Adapters are numbered from 1. The COM name is appended only when ComPort is above 0, giving
    // for example "Adapter[1]=LINK  # DEVICE, COM3".
    for (qsizetype i = 0; i < adapters.size(); ++i) {
        const TSerialAdapter &adapter = adapters[i];
        out << "Adapter[" << i + 1 << "]=" << adapter.LinkPath << "  # " << adapter.DevicePath;
        if (adapter.ComPort > 0)
            out << ", " << ComPortName(adapter.ComPort);
        out << '\n';
    }
}

void PrintPortsJson(QTextStream &out, const QList<TComPortEntry> &ports,
                    const QList<TSerialAdapter> &adapters)
{
    QJsonArray portArray;
    for (const TComPortEntry &port : ports)
        portArray.append(QJsonObject{{QStringLiteral("ComPort"), port.ComPort},
                                     {QStringLiteral("Device"), port.DevicePath},
                                     {QStringLiteral("Present"), port.Present}});
    QJsonArray adapterArray;
    for (const TSerialAdapter &adapter : adapters)
        adapterArray.append(QJsonObject{
            {QStringLiteral("Name"), adapter.Name},
            {QStringLiteral("Link"), adapter.LinkPath},
            {QStringLiteral("Device"), adapter.DevicePath},
            {QStringLiteral("ComPort"), adapter.ComPort > 0 ? QJsonValue(adapter.ComPort) : QJsonValue()}});
    const QJsonObject object{{QStringLiteral("Ports"), portArray},
                             {QStringLiteral("Adapters"), adapterArray}};
    out << QJsonDocument(object).toJson(QJsonDocument::Indented);
}

} // namespace

void RunPortsCommand(const TCliContext &context)
{
    const QList<TComPortEntry> ports = ListComPorts();
    const QList<TSerialAdapter> adapters = ListSerialAdapters();
    if (context.Options.Json)
        PrintPortsJson(context.Out, ports, adapters);
    else
        PrintPorts(context.Out, ports, adapters);
    // Flushed so the listing is out before the command returns.
    context.Out.flush();
}

void RunDoctorCommand(const TCliContext &context)
{
    const QString path = context.Link.StartStation();
    QTextStream &out = context.Out;
    // Each line is flushed in the callback, so a slow check shows the earlier results while it
    // waits.
    const bool passed = RunPortDoctor(path, context.Options.WaitSeconds, [&out](const TDoctorLine &line) {
        // A marker longer than the column still stands apart from the text.
        out << (line.Passed ? Texts::APP_DoctorPassed : Texts::APP_DoctorFailed).leftJustified(7) << ' '
            << line.Text;
        if (!line.Hint.isEmpty())
            out << " -- " << line.Hint;
        out << '\n';
        out.flush();
    });
    if (!passed)
        Abort();
}
