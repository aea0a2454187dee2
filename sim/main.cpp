// zan64sim: the simulated door station as a program of its own.

#include "DoorStationSimUnit.h"
#include "SimOptionsUnit.h"

#include <QCoreApplication>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <unistd.h>

namespace
{

using TClock = std::chrono::steady_clock;

// SIGINT and SIGTERM write a byte here; the main thread waits for it.
int SignalPipe[2] = {-1, -1};

void OnSignal(int)
{
    const int savedErrno = errno;
    const char byte = 1;
    if (::write(SignalPipe[1], &byte, 1) < 0) {
        // The pipe is full: a signal is waiting to be seen already.
    }
    errno = savedErrno;
}

bool CatchSignals()
{
    if (::pipe2(SignalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    return sigaction(SIGINT, &action, nullptr) == 0 && sigaction(SIGTERM, &action, nullptr) == 0;
}

// Waits for a signal until the given time (none: for ever); true when one came.
bool WaitForSignal(std::optional<TClock::time_point> until)
{
    for (;;) {
        int timeoutMs = -1;
        if (until) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(*until - TClock::now());
            timeoutMs = int(std::max<qint64>(0, left.count()));
        }
        pollfd poller{SignalPipe[0], POLLIN, 0};
        const int ready = ::poll(&poller, 1, timeoutMs);
        if (ready > 0)
            return true;
        if (ready == 0 || errno != EINTR)
            return false;
    }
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
    if (!CatchSignals()) {
        std::perror("zan64sim: cannot catch signals");
        return 1;
    }
    // Nobody asks for the frames afterwards: each is printed (with --log) and forgotten.
    sim.SetFrameObserver([&sim, log = options.LogFrames](const TSimReceivedFrame &frame) {
        if (log)
            std::fprintf(stderr, "received %02X: %s\n", frame.Code,
                         frame.Raw.toHex(' ').toUpper().constData());
        sim.ClearReceivedFrames();
    });
    std::printf("%s\n", qPrintable(sim.PtyPath()));
    std::fflush(stdout);
    sim.Start();

    // Sleeps until a signal comes or the line is due to be pulled out or put back.
    const auto every = std::chrono::milliseconds(options.UnplugEveryMs);
    const auto unpluggedFor = std::chrono::milliseconds(options.UnplugForMs);
    std::optional<TClock::time_point> nextChange;
    if (options.UnplugEveryMs > 0)
        nextChange = TClock::now() + every;
    bool unplugged = false;
    while (!WaitForSignal(nextChange)) {
        if (!nextChange || TClock::now() < *nextChange)
            continue;
        unplugged = !unplugged;
        if (unplugged) {
            sim.Unplug();
            nextChange = TClock::now() + unpluggedFor;
            continue;
        }
        if (!sim.Replug(&error))
            std::fprintf(stderr, "zan64sim: %s\n", qPrintable(error));
        else if (options.LinkPath.isEmpty() && options.DevicePath.isEmpty())
            std::printf("%s\n", qPrintable(sim.PtyPath())); // a new pseudo-terminal, a new name
        std::fflush(stdout);
        nextChange = TClock::now() + every;
    }
    sim.Stop();
    return 0;
}
