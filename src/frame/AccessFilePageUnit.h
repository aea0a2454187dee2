#pragma once
// The "File Operation" sub-page of the access page: a card list file (.acd,
// or CSV) edited in a validated table (Query_Access), filled from the device
// or from other files, saved and downloaded to the device; cards can be typed
// into the quick entry or swiped at the door station's reader while "Scan
// From Device" is ticked.
//
// Table rules: a new record gets the user code "00"; no more than 1000
// records; a card number longer than 8 characters keeps its last 8; a posted
// record must carry a card number of the tool's one rule, not held by another
// record nor equal to a manager card of the device. Every post and delete by
// the user, and every append, marks the list changed.

#include "DeviceDataUnit.h"

#include <QWidget>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class TCardScanner;
class TDataSetGrid;
class TDataSetTableModel;
class TDefDeviceWorkFrame;
class TMySimpleADODataset;
class TStringField;

class TAccessFilePage : public QWidget
{
    Q_OBJECT
public:
    explicit TAccessFilePage(TDefDeviceWorkFrame &frame);
    ~TAccessFilePage() override;

    void ApplyLanguage();
    // Leaving the page for the device sub-page first offers to save (a Cancel
    // keeps this page); showing it resets the card scan while scanning.
    void WatchPager(QTabWidget *accessPager);
    // The page became visible (its tab, or the frame's access page).
    void PageShown();

    // Empties the table; the file is "UnNamed" again.
    void InitAccessList();
    // When the list changed: asks whether to save it; Yes saves, Cancel (or a
    // cancelled save prompt) abandons the calling action silently.
    void QuerySaveAccessFile();
    // Resets the reader's last card (0xC9); false after "Communication error!".
    bool ResetCardScan();
    // The table's cards, in table order (a pending record is posted first).
    std::unique_ptr<TCardList> GetAccessCardList();
    void WriteAccessFile(const QString &fileName);

    bool AccessFileChanged() const { return FAccessFileChange; }
    const QString &CurrentAccessFile() const { return FCurrAccessFile; }
    TMySimpleADODataset &Query_Access() const { return *FQuery_Access; }
    TCardScanner &Scanner() const { return *FScanner; }
    bool Verify() const;

    // Handlers (public so tests can run them).
    void Btn_NewAccessFileClick();
    void Btn_OpenAccessFileClick();
    void Btn_SaveAccessFileClick();
    void Btn_SaveAsAccessFileClick();
    void Btn_ImportfromdeviceClick();
    void Btn_ImportfromFileClick();
    void Btn_DownloadFileClick();
    void Btn_AccessFileAddClick();
    void Btn_AccessFileDeleteClick();
    void Btn_ClearFileCardClick();
    void Chk_ScanFromDeviceClick(bool checked);
    void Edit_QuickCardNoKeyDown();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildTable();
    void BuildLayout();
    void ShowCardCount();
    // The card number of the tool's one rule that is no manager card of the
    // device; shows the reason and abandons the action otherwise.
    QString CheckCardNo(const QString &text) const;
    void BeforePost();
    // Saves as Save does; false when the save prompt was cancelled.
    bool Save();
    // Appends the cards the table does not hold yet, up to 1000 records;
    // says how many were added and marks the list changed when any were.
    void AppendCards(const TCardList &cards);
    // The quick entry's card number into the table, inside an action.
    void QuickEntry();
    bool Shown() const;

    TDefDeviceWorkFrame &FFrame;
    TMySimpleADODataset *FQuery_Access = nullptr;
    TStringField *FCardNo = nullptr;
    TStringField *FUserCode = nullptr;
    TDataSetTableModel *FModel = nullptr;
    TCardScanner *FScanner = nullptr;
    QTabWidget *FAccessPager = nullptr;

    QString FCurrAccessFile;
    bool FLoadingAccess = false;
    bool FAccessFileChange = false;
    QString FSaveCardNo;
    bool FPagerGoingBack = false;

    QLabel *FLabel_CurrentAccessFile = nullptr;
    QLabel *FLabel_CardCount = nullptr;
    QComboBox *FCB_QuickUserCode = nullptr;
    QLineEdit *FEdit_QuickCardNo = nullptr;
    TDataSetGrid *FGrid_Access = nullptr;
    QCheckBox *FChk_ScanFromDevice = nullptr;
    QCheckBox *FChk_Verify = nullptr;
};
