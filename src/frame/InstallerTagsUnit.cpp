// The installer tags on the "Information" page: "Download Tags" and "Clear Tags".

#include "ZAN64ConfigFrameUnit.h"

#include "DeviceDataUnit.h"
#include "DeviceWriteUnit.h"

#include <QLineEdit>

void TDefDeviceWorkFrame::Btn_DownloadTagsClick()
{
    RunAction([this] {
        // The edits reach the record only here, inside the download, and the name field is then
        // reloaded from the record.
        DownloadToDevice([this](const TDeviceOps &ops) {
            UpdateTags();
            DownloadTags(ops, *FDevice);
            FEdit_DeviceName->setText(FDevice->DeviceName());
        });
    });
}

void TDefDeviceWorkFrame::UpdateTags()
{
    FDevice->SetProjectName(FEdit_ProjectName->text());
    FDevice->SetDeviceName(FEdit_DeviceName->text());
}

// Only the fields and the record are cleared; the device keeps its tags until Download Tags.
void TDefDeviceWorkFrame::Btn_ClearTagsClick()
{
    FEdit_ProjectName->clear();
    FEdit_DeviceName->clear();
    FDevice->SetProjectName(QString());
    FDevice->SetDeviceName(QString());
}
