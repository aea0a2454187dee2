#pragma once
// The card input dialog: one resident card with its user code, written to the
// door station directly (0xC7) when OK is pressed. A card swiped at the
// station's reader while the dialog is open fills in the card number.

#include "BaseFormUnit.h"
#include "DeviceOpsUnit.h"

class QComboBox;
class QLabel;
class QLineEdit;
class TCardScanner;
class TDevice_ZAN64S;

class TAccessCardInputForm : public TBaseBoxForm
{
    Q_OBJECT
public:
    // device: the record whose manager cards a user card must differ from.
    TAccessCardInputForm(TDeviceOps ops, const TDevice_ZAN64S &device, QWidget *owner = nullptr);

    void ApplyLanguage() override;

    QLineEdit *Edit_CardNo() const { return FEdit_CardNo; }
    QComboBox *CB_UserCode() const { return FCB_UserCode; }
    TCardScanner &Scanner() const { return *FScanner; }

    // Handlers (public so tests can run them).
    void Btn_OKClick();
    void Edit_CardNoExit();

private:
    // The card number as the tool's one rule gives it; abandons the click otherwise.
    QString CheckCardNo() const;

    TDeviceOps FOps;
    const TDevice_ZAN64S &FDevice;
    TCardScanner *FScanner;
    bool FSending = false;
    QLabel *FLabel_CardNo;
    QLineEdit *FEdit_CardNo;
    QLabel *FLabel_UserCode;
    QComboBox *FCB_UserCode;
};

// The user codes a card can carry: "00" to "32".
QStringList CardUserCodes();
