#pragma once
// The "Trace" page of the work frame: switches the door station's bus trace
// on and off and shows the transfers it forwards, drained from the link ten
// times a second, in a read-only grid (with the rooms at both addresses and
// the code's name beside the trace's own columns), a filter that narrows the
// rows while the capture goes on, and the transfers counted per address. The
// trace can be cleared, exported as tab-separated text and printed; a capture
// saved elsewhere (`zan64ctl trace -o`) can be opened for review.
//
// States: Idle (Start enabled), Tracing (Stop enabled, capturing, timer on)
// and Stop failed (Stop enabled, capturing and timer off).

#include "TraceTableUnit.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTableWidget;
class QTimer;
class TDefDeviceWorkFrame;
class TTraceTableModel;

class TTracePage : public QWidget
{
    Q_OBJECT
public:
    explicit TTracePage(TDefDeviceWorkFrame &frame);
    ~TTracePage() override;

    void ApplyLanguage();

    const TTraceTable &Query_Trace() const { return FTable; }
    TTraceTableModel &Model() const { return *FModel; }
    // "Stop Trace" is enabled: a trace runs, or its stop failed.
    bool StopEnabled() const;

    // Handlers (public so the frame and tests can run them).
    void Btn_StartTraceClick();
    void Btn_StopTraceClick();
    void Btn_ClearTraceClick();
    void Btn_ExportTraceClick();
    void Btn_PrintTraceClick();
    void Btn_OpenTraceClick();
    void TraceTimerTimer();

protected:
    // The grid's paintings: the model looks the rooms up afresh for each.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildLayout();
    void SetColumnWidths();
    // Idle (start enabled) or not; the timer follows capturing, not the buttons.
    void SetIdle(bool idle);
    // Moves every record the link has queued into the table.
    void DrainTraceQueue();
    // The grid and the counts after rows were appended, or after the table was replaced.
    void ShowAppendedRows();
    void ShowNewTable();
    void ShowAddressCounts();
    void ShowStation(const QString &station);

    TDefDeviceWorkFrame &FFrame;
    TTraceTable FTable;
    TTraceTableModel *FModel = nullptr;
    QTableView *FGrid_Trace = nullptr;
    QTableWidget *FGrid_TraceCounts = nullptr;
    QTimer *FTraceTimer = nullptr;
    QPushButton *FBtn_StartTrace = nullptr;
    QPushButton *FBtn_StopTrace = nullptr;
    QPushButton *FBtn_OpenTrace = nullptr;
    QLabel *FLabel_PTraceFilter = nullptr;
    QLineEdit *FEdit_TraceFilter = nullptr;
    QLabel *FLabel_PTraceStation = nullptr;
    QLabel *FLabel_TraceStation = nullptr;
    // The table holds a capture opened from a file, not the live trace.
    bool FShowingCapture = false;
};
