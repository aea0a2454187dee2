#pragma once
// A descriptor the link thread waits on beside the port: writing to it ends
// the thread's wait at once (a command was placed, the thread is to stop).

class TLinkWakeUp
{
public:
    TLinkWakeUp();
    ~TLinkWakeUp();
    TLinkWakeUp(const TLinkWakeUp &) = delete;
    TLinkWakeUp &operator=(const TLinkWakeUp &) = delete;

    // Readable (for poll) from the first Wake until the next Drain.
    int Fd() const { return FFd; }
    // Safe from any thread.
    void Wake();
    void Drain();
    // Waits up to timeoutMs for a wake-up and takes it; true when one came.
    bool Wait(int timeoutMs);

private:
    int FFd = -1;
};

// The wake-up shared by every link thread object of the program.
TLinkWakeUp &LinkWakeUp();
