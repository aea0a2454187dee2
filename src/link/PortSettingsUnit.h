#pragma once
// Line settings of an open serial device. Kept apart from the port class
// because the kernel's termios2 header clashes with the C library's <termios.h>.

#include <QtGlobal>

// Raw 8N1 at any bit rate (also non-standard ones such as 9615) through
// termios2/BOTHER: no byte is translated, echoed or taken as a control
// character. Hardware flow control and the other control settings stay as
// the driver holds them. False when the driver refuses the settings.
bool SetRawLineSettings(int fd, quint32 baud);

// Asks the driver to hand over received bytes at once (USB adapters
// otherwise collect them for some milliseconds). Drivers and
// pseudo-terminals that do not know the request are left as they are.
void RequestLowLatency(int fd);

// Whether the driver hands over received bytes at once.
enum class TLowLatency { On, Off, NotSupported };
TLowLatency LowLatencyState(int fd);

// The output bit rate the driver holds, 0 when it cannot be read.
quint32 LineBitRate(int fd);

// Drops everything waiting in the input and output queues.
bool PurgePort(int fd);

// Bytes waiting in the input queue, or -1 when the query fails.
int BytesWaiting(int fd);

// Bytes still waiting in the output queue, or -1 when the query fails.
int BytesToSend(int fd);
