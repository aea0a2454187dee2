#pragma once
// The "Debug" page of the work frame: for a range of bus addresses it asks,
// address by address through the door station, whether a device answers
// ("Online Check") or which voltages it has ("Diagnose"), and shows the rows
// as they are read in the read-only result table Query_Debug, which can be
// exported as tab-separated text and printed. A scan can be ended early with
// the Cancel button beside the progress bar or Esc; the rows read stay.

#include "BusScanUnit.h"

#include <QWidget>

#include <optional>

class QPushButton;
class QSpinBox;
class TDataSetGrid;
class TDataSetTableModel;
class TDefDeviceWorkFrame;
class TMySimpleADODataset;

class TDebugPage : public QWidget
{
    Q_OBJECT
public:
    explicit TDebugPage(TDefDeviceWorkFrame &frame);

    void ApplyLanguage();

    // The result table; inactive until the first scan.
    TMySimpleADODataset &Query_Debug() const { return *FQuery_Debug; }
    // The last scan as the table holds it, with its kind; none before the first.
    const std::optional<TBusScanResult> &LastScan() const { return FLastScan; }
    TBusScanKind LastScanKind() const { return FScanKind; }

    // Button handlers (public so tests can run them).
    void Btn_OnlineCheckClick() { RunScan(TBusScanKind::OnlineCheck); }
    void Btn_DiagnoseClick() { RunScan(TBusScanKind::Diagnose); }
    void Btn_ExportDebugClick();
    void Btn_PrintDebugClick();
    // Closes and recreates the result table empty.
    void ClearDebugResult();

private:
    void BuildTable();
    void BuildLayout();
    void RunScan(TBusScanKind kind);
    void AppendRow(const TBusScanRow &row);
    void ShowVoltageColumns(bool shown);
    bool HasResult() const;

    TDefDeviceWorkFrame &FFrame;
    TMySimpleADODataset *FQuery_Debug = nullptr;
    TDataSetTableModel *FModel = nullptr;
    TDataSetGrid *FGrid_Debug = nullptr;
    QSpinBox *FEdit_StartAddr = nullptr;
    QSpinBox *FEdit_EndAddr = nullptr;
    TBusScanKind FScanKind = TBusScanKind::OnlineCheck;
    std::optional<TBusScanResult> FLastScan;
};
