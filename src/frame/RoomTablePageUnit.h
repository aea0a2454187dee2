#pragma once
// The "Room Table" page of the work frame: the door station's list of called
// rooms in an editable grid over the working table Query_RoomTable, with
// "Download Room Table", Insert / Edit / Delete, CSV import and export and the
// two sorts.
//
// The working table and the device record's name list are two copies, made
// equal at fixed points: ShowRoomTable after an upload, a new device or a
// file load; StoreRoomTable before a download or a save. Editing the table
// marks the frame's data changed like any other control.

#include "DeviceDataUnit.h"
#include "NameListRecordUnit.h"

#include <QWidget>

#include <functional>

class QPushButton;
class TDataSetGrid;
class TDataSetTableModel;
class TDefDeviceWorkFrame;
class TMySimpleADODataset;
class TMyIntegerField;
class TStringField;
class TWideStringField;

class TRoomTablePage : public QWidget
{
    Q_OBJECT
public:
    explicit TRoomTablePage(TDefDeviceWorkFrame &frame);
    ~TRoomTablePage() override;

    // Empties the working table and fills it from the record's name list, one
    // row per room in list order; marks the data changed when the rows differ
    // from those shown before.
    void ShowRoomTable();
    // Replaces the record's name list by the rows that have a name, in table order.
    void StoreRoomTable();
    // Closes and recreates the working table empty.
    void ClearRoomTable();

    // Abandons the action (naming the row) when the rooms of a device file
    // hold an address the device's layout cannot carry; the record is not touched.
    void CheckDeviceFile(const QString &fileName) const;
    // Before rows without a name that hold other data are dropped: asks, and
    // abandons the action silently when the user says No.
    void ConfirmNamelessRooms();
    void ApplyLanguage();

    TMySimpleADODataset &Query_RoomTable() const { return *FQuery_RoomTable; }

    // Button handlers (public so tests can run them).
    void Btn_DownloadRoomTableClick();
    void Btn_RT_InsertClick();
    void Btn_RT_EditClick();
    void Btn_RT_DeleteClick();
    void Btn_RT_ImportClick();
    void Btn_RT_ExportClick();
    void Btn_SortByRoomNoClick();
    void Btn_SortByNameClick();

private:
    void BuildTable();
    void BuildLayout();
    void SetColumnWidths();
    TNameListLayout Layout() const;
    // The room address a grid edit may store in the device's current layout.
    void CheckRoomAddress(QVariant &value) const;
    void TableChanged();

    // Every row of the table (the pending one posted first), nameless ones included.
    void ReadRows(TNameList &rooms);
    // The table holding exactly these rooms; the first row becomes current.
    void ShowRows(const TNameList &rooms);
    // Sorts the rows by `less`, keeping the order of equal rows.
    void SortRows(const std::function<bool(const TNameListItem &, const TNameListItem &)> &less);

    TDefDeviceWorkFrame &FFrame;
    TMySimpleADODataset *FQuery_RoomTable = nullptr;
    TMyIntegerField *FRoomAddr = nullptr;
    TStringField *FUserCode = nullptr;
    TWideStringField *FUserName = nullptr;
    TMyIntegerField *FRouterID = nullptr;
    TMyIntegerField *FGatewayID = nullptr;
    TStringField *FRoomNo = nullptr;
    // The table is being filled by the program: no check of the layout, no change mark.
    bool FFilling = false;

    TDataSetTableModel *FModel = nullptr;
    TDataSetGrid *FGrid_RoomTable = nullptr;
    QPushButton *FBtn_RT_Insert = nullptr;
    QPushButton *FBtn_RT_Edit = nullptr;
    QPushButton *FBtn_RT_Delete = nullptr;
};
