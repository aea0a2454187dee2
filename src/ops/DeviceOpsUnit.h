#pragma once
// The context of every device operation and the two shapes its exchanges take.
// A query sends a command that wants a reply and accepts only a reply of the
// expected class; a write sends a command and needs only its acknowledgement.
// Both end the user action with the operation's failure message otherwise
// (ShowErrorAndAbort), after releasing what they created.

#include "DeviceCmdUnit.h"
#include "DeviceLinkStateUnit.h"
#include "UserInterfaceUnit.h"

#include <memory>

class TDeviceOps
{
public:
    TDeviceOps(TUserInterface &ui, TDeviceLinkState linkState) : FUi(ui), FLinkState(std::move(linkState)) {}

    TUserInterface &Ui() const { return FUi; }
    bool DeviceLinked() const { return FLinkState.DeviceLinked && FLinkState.DeviceLinked(); }
    // The linked device's parameter version, '0' when none is linked.
    char ParamVer() const { return FLinkState.ParamVer ? FLinkState.ParamVer() : '0'; }
    // The link's switches; nothing happens when the owner gave none.
    void SetDetectDev(bool on) const
    {
        if (FLinkState.SetDetectDev)
            FLinkState.SetDetectDev(on);
    }
    void SetTracing(bool on) const
    {
        if (FLinkState.SetTracing)
            FLinkState.SetTracing(on);
    }

    // Sends cmd as a query and returns its reply, which must be a TReply (or
    // derived from it); otherwise abandons the action with failMessage.
    template <typename TReply>
    std::unique_ptr<TReply> Query(TBaseDeviceCmd &cmd, const QString &failMessage) const
    {
        if (auto reply = TryQuery<TReply>(cmd))
            return reply;
        ShowErrorAndAbort(failMessage);
    }

    // The same query for operations that go on after a failure: null when the
    // exchange failed or the reply is not a TReply.
    template <typename TReply> std::unique_ptr<TReply> TryQuery(TBaseDeviceCmd &cmd) const
    {
        cmd.SetWantReturnData(true);
        std::unique_ptr<TBaseDeviceCmd> reply;
        if (Execute(cmd, reply)) {
            if (auto *typed = dynamic_cast<TReply *>(reply.get())) {
                reply.release();
                return std::unique_ptr<TReply>(typed);
            }
        }
        return nullptr;
    }

    // Sends cmd without awaiting reply data; abandons the action with
    // failMessage unless the device acknowledged it.
    void Write(TBaseDeviceCmd &cmd, const QString &failMessage) const;
    // The same without abandoning: true when the device acknowledged.
    bool TryWrite(TBaseDeviceCmd &cmd) const;

private:
    // Packs cmd and runs it on the link; true when the exchange succeeded.
    // reply receives the parsed reply object, if any.
    static bool Execute(TBaseDeviceCmd &cmd, std::unique_ptr<TBaseDeviceCmd> &reply);

    TUserInterface &FUi;
    TDeviceLinkState FLinkState;
};
