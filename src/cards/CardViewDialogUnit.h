#pragma once
// The card view dialog: a card list with its user codes and the two manager
// cards, for viewing the device's cards, deleting selected ones from the
// device (0xC3, one card a command) and reviewing a backup before a restore.
// The caller's list is copied into the dialog's own table and never changed.

#include "BaseFormUnit.h"
#include "DeviceDataUnit.h"
#include "DeviceOpsUnit.h"

class QLabel;
class TBooleanField;
class TDataSetGrid;
class TDataSetTableModel;
class TMySimpleADODataset;
class TStringField;

class TCardViewForm : public TBaseBoxForm
{
    Q_OBJECT
public:
    explicit TCardViewForm(TDeviceOps ops, QWidget *owner = nullptr);
    ~TCardViewForm() override;

    void ApplyLanguage() override;

    // Fills the table with the list's cards, none selected.
    void SetCardList(const TCardList &cards);
    void SetManagerCards(const QString &addCard, const QString &delCard);
    // False hides the check box column and the three selection buttons.
    void SetDeleted(bool deleted);
    bool Deleted() const { return FDeleted; }
    // For viewing only: OK reads "Close" and Cancel is hidden.
    void SetCloseOnly();

    TMySimpleADODataset &Query_Access() const { return *FQuery_Access; }

    void Btn_OKClick();
    void Btn_SelAllClick();
    void Btn_UnSelAllClick();
    void Btn_DeleteClick();

private:
    void SelectAll(bool selected);
    void ShowCardCount();

    TDeviceOps FOps;
    bool FDeleted = true;
    bool FCloseOnly = false;
    TMySimpleADODataset *FQuery_Access;
    TStringField *FUserCode;
    TStringField *FCardNo;
    TBooleanField *FSelected;
    TDataSetTableModel *FModel;
    TDataSetGrid *FGrid_AccessView;
    QLabel *FLabel_MasterCard_Add;
    QLabel *FLabel_MCardAdd;
    QLabel *FLabel_MasterCard_Delete;
    QLabel *FLabel_MCardDel;
    QLabel *FLabel_TotalCardCount;
    QLabel *FLabel_CardCount;
    QPushButton *FBtn_Delete;
    QPushButton *FBtn_SelAll;
    QPushButton *FBtn_UnSelAll;
};
