#pragma once
// Program-level data the link thread shares with the GUI thread: the one
// pending command and the wake-ups between its caller and the link thread,
// the traffic log and the captured trace records. Each is guarded by its own
// lock; no lock is taken while another is held, and no port I/O or wait
// happens under one.

#include "RS485CommThreadUnit.h"

#include <mutex>

// A standard mutex, so that waits on it are seen by thread checkers too.
extern std::mutex CacheLock;
extern TCommandCache CommandCache; // guarded by CacheLock

// Wakes the caller of ExecuteCommand to look at the cache again. Call with
// CacheLock held, after changing CacheState or PlaceTick.
void NotifyCommandCaller();

// Appends one line to the traffic log.
void AppendTrafficLog(const QString &line);
// Appends one record to the trace capture.
void AppendTraceItem(std::unique_ptr<TDeviceCmd_91_R> item);
