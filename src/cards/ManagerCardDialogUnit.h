#pragma once
// The manager card dialog: the door station's add-manager and delete-manager
// cards ("00000000": none), written with 0xC5 and 0xC6 when OK is pressed. A
// card swiped at the reader fills the edit that has the focus; after the add
// card the focus moves on to the delete card.

#include "BaseFormUnit.h"
#include "DeviceOpsUnit.h"

class QLabel;
class QLineEdit;
class TCardScanner;

class TMCardSettingForm : public TBaseBoxForm
{
    Q_OBJECT
public:
    explicit TMCardSettingForm(TDeviceOps ops, QWidget *owner = nullptr);

    void ApplyLanguage() override;

    QLineEdit *Edit_CardAdd() const { return FEdit_CardAdd; }
    QLineEdit *Edit_CardDel() const { return FEdit_CardDel; }
    TCardScanner &Scanner() const { return *FScanner; }

    void Btn_OKClick();
    // A swiped card, as the scan timer hands it over.
    void CardSwiped(const QString &cardNo);

private:
    TDeviceOps FOps;
    TCardScanner *FScanner;
    bool FSending = false;
    QLabel *FLabel_MCardAdd;
    QLineEdit *FEdit_CardAdd;
    QLabel *FLabel_MCardDelete;
    QLineEdit *FEdit_CardDel;
};
