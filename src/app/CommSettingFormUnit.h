#pragma once
// The COM settings dialog: chooses the serial port. It lists COM1 to COM12,
// each with the device it stands for and whether that is present, then the
// USB serial adapters plugged in (by name, with their device and COM port),
// then "Other device…", which takes the path of any serial device. OK stores
// a COM port in ComPortSetting, an adapter or other device in
// ComDeviceSetting (ComPortSetting then stays); the caller writes
// "Config.xml" and restarts the link.

#include "BaseFormUnit.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

class TCommSettingForm : public TBaseBoxForm
{
    Q_OBJECT
public:
    static constexpr int PortCount = 12;

    explicit TCommSettingForm(QWidget *owner = nullptr);

    void ApplyLanguage() override;

    QComboBox *Edit_ComPort() const { return FEdit_ComPort; }
    QSpinBox *Edit_BaudRate() const { return FEdit_BaudRate; }
    QLineEdit *Edit_DevicePath() const { return FEdit_DevicePath; }

    // Keeps the dialog open, with the reason beside the path, when "Other
    // device…" names no serial device.
    void Btn_OKClick();

private:
    void SelectCurrentSetting();
    void ShowSelectedPath();
    bool OtherDeviceSelected() const;

    QLabel *FLabel_ComPort;
    QLabel *FLabel_BaudRate;
    QComboBox *FEdit_ComPort;
    QSpinBox *FEdit_BaudRate;
    QLabel *FLabel_ComPath;
    QLineEdit *FEdit_DevicePath;
};
