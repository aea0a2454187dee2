/*
 * Reads the station's data in a fixed order, calls the caller's optional show hook after each
 * read, and advances the bar one step each time. The room table comes last, and its record count
 * resets the bar's maximum.
 */
#include "UploadUnit.h"

#include "DeviceReadUnit.h"
#include "LanguageStringsUnit.h"
#include "RoomTableOpsUnit.h"

namespace
{

// An empty function is skipped, so the caller may leave any hook unset.
void Show(const std::function<void()> &show)
{
    if (show)
        show();
}

void Show(const std::function<void(const QStringList &)> &show, const QStringList &names)
{
    if (show)
        show(names);
}

} // namespace

void UploadAll(const TDeviceOps &ops, TDevice_ZAN64S &device, const TUploadView &view)
{
    TUserInterface &ui = ops.Ui();
    ui.SetProgressMax(UploadProgressMax);
    ui.StepProgress(0);

    ReadDeviceProperty(ops, device);
    Show(view.ShowDeviceProperty);
    ui.StepProgress(-1);

    Show(view.ShowToneList, ReadToneList(ops));
    ui.StepProgress(-1);

    Show(view.ShowLanguageList, ReadLanguageList(ops));
    ui.StepProgress(-1);

    ReadAdvParams(ops, device);
    Show(view.ShowAdvParams);
    ui.StepProgress(-1);

    ReadAccessSummary(ops, device);
    Show(view.ShowAccessInfo);
    ui.StepProgress(-1);

    ReadProjectName(ops, device);
    Show(view.ShowProjectName);
    ui.StepProgress(-1);

    ReadDeviceName(ops, device);
    Show(view.ShowDeviceName);
    ui.StepProgress(-1);

    // Once the record count is known the bar ends exactly after the last step.
    UploadNameList(ops, device, [&ui](int count) { ui.SetProgressMax(UploadProgressSteps(count)); });
    Show(view.ShowRoomTable);
    ui.StepProgress(-1);

    ui.HideProgress();
    ui.ShowInfo(Texts::APP_UploadSucc);
}
