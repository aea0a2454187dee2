// zan64sim: the simulated door station as a program of its own.

#include "DoorStationSimUnit.h"
#include "SimOptionsUnit.h"

#include <QCoreApplication>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

namespace
{

volatile std::sig_atomic_t Interrupted = 0;

void OnSignal(int)
{
    Interrupted = 1;
}

void PrintFrames(TDoorStationSim &sim)
{
    const QList<TSimReceivedFrame> frames = sim.ReceivedFrames();
    sim.ClearReceivedFrames();
    for (const TSimReceivedFrame &frame : frames)
        std::fprintf(stderr, "received %02X: %s\n", frame.Code, frame.Raw.toHex(' ').toUpper().constData());
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("zan64sim");
    TSimOptions options;
    QString error;
    if (!SimParseOptions(app.arguments().mid(1), &options, &error)) {
        std::fprintf(stderr, "zan64sim: %s\n(see zan64sim --help)\n", qPrintable(error));
        return 2;
    }
    if (options.Help) {
        std::fputs(qPrintable(SimHelpText()), stdout);
        return 0;
    }

    TDoorStationSim sim(options.State);
    sim.SetFaults(options.Faults);
    sim.SetRandomSeed(options.Seed);
    const bool opened = options.DevicePath.isEmpty() ? sim.OpenPty(&error, options.LinkPath)
                                                     : sim.OpenDevice(options.DevicePath, &error);
    if (!opened) {
        std::fprintf(stderr, "zan64sim: %s\n", qPrintable(error));
        return 1;
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    std::printf("%s\n", qPrintable(sim.PtyPath()));
    std::fflush(stdout);
    sim.Start();

    using namespace std::chrono;
    auto nextUnplug = steady_clock::now() + milliseconds(options.UnplugEveryMs);
    while (!Interrupted) {
        std::this_thread::sleep_for(milliseconds(20));
        if (options.LogFrames)
            PrintFrames(sim);
        if (options.UnplugEveryMs > 0 && steady_clock::now() >= nextUnplug) {
            sim.Unplug();
            std::this_thread::sleep_for(milliseconds(options.UnplugForMs));
            if (!sim.Replug(&error))
                std::fprintf(stderr, "zan64sim: %s\n", qPrintable(error));
            else if (options.LinkPath.isEmpty() && options.DevicePath.isEmpty())
                std::printf("%s\n", qPrintable(sim.PtyPath())); // a new pseudo-terminal, a new name
            std::fflush(stdout);
            nextUnplug = steady_clock::now() + milliseconds(options.UnplugEveryMs);
        }
    }
    sim.Stop();
    return 0;
}
