#pragma once
// The COM settings dialog: chooses the serial port (COM1 to COM12, each shown
// with the device it stands for). OK stores the choice in ComPortSetting; the
// caller then writes "Config.xml" and restarts the link.

#include "BaseFormUnit.h"

class QComboBox;
class QLabel;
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

    void Btn_OKClick();

private:
    void ShowSelectedPath();

    QLabel *FLabel_ComPort;
    QLabel *FLabel_BaudRate;
    QComboBox *FEdit_ComPort;
    QSpinBox *FEdit_BaudRate;
    QLabel *FLabel_ComPath;
};
