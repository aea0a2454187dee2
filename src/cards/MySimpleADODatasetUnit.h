#pragma once
// The in-memory table behind every grid: declared columns, an ordered list of
// records, a current record, and the browse / edit / insert states with their
// events. Bound grids follow it through the signals below.

#include "DataFieldUnit.h"

#include <QObject>
#include <QString>
#include <QVariant>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

enum class TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };

class TMySimpleADODataset : public QObject
{
    Q_OBJECT

public:
    using TDataSetNotifyEvent = std::function<void(TMySimpleADODataset &DataSet)>;

    explicit TMySimpleADODataset(QObject *parent = nullptr);
    ~TMySimpleADODataset() override;

    // Column declaration, only while the table is closed:
    //   auto &name = table.AddField<TMyStringField>("UserName", 20);
    template <typename F, typename... Args> F &AddField(Args &&...args)
    {
        auto field = std::make_unique<F>(std::forward<Args>(args)...);
        F &added = *field;
        AdoptField(std::move(field));
        return added;
    }
    void AdoptField(std::unique_ptr<TField> field);
    int FieldCount() const { return int(FFields.size()); }
    TField &Fields(int index) const { return *FFields.at(index); }
    // Column by name (case-insensitive); FieldByName throws when there is none.
    TField *FindField(const QString &fieldName) const;
    TField &FieldByName(const QString &fieldName) const;

    // Recreates the table empty with the declared columns and opens it; the table must be closed.
    void CreateDataSet();
    void Close();
    bool Active() const { return FState != TDataSetState::dsInactive; }
    TDataSetState State() const { return FState; }
    // A value of the pending record was stored since Edit, Insert or Append.
    bool Modified() const { return FModified; }

    void First();
    void Next();
    void Prior();
    void Last();
    bool Eof() const { return FEof; }
    bool Bof() const { return FBof; }
    // Number of the current record from 1; 0 on an empty table.
    int RecNo() const;
    void SetRecNo(int recNo);
    int RecordCount() const { return int(FRecords.size()); }
    bool IsEmpty() const { return FRecords.empty(); }

    void Insert();
    void Append();
    void Edit();
    void Post();
    void Cancel();
    void Delete();
    // Posts a modified pending record, cancels an unmodified one.
    void CheckBrowseMode();

    // Moves to the first record whose column has exactly this text.
    bool Locate(const QString &fieldName, const QString &value);
    // Whether the first stored record whose FieldName is Value has KeyField
    // equal to KeyValue (true for an empty KeyField); false when no stored
    // record has the value. The pending record is not searched; the current
    // record does not move.
    bool UnderFindRecord(const QString &FieldName, const QString &Value, const QString &KeyField,
                         const QString &KeyValue) const;
    bool UnderFindRecord2(const QString &FieldName, const QString &Value, const QString &KeyField,
                          int KeyValue) const;

    // Suspend and resume the bound grids; calls nest. The last EnableControls
    // refreshes them once when anything changed meanwhile.
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return FDisableCount > 0; }

    // Rows as a bound grid sees them: the stored records, with a record being
    // inserted shown at its insert position.
    int RowCount() const { return RecordCount() + (FState == TDataSetState::dsInsert ? 1 : 0); }
    int CurrentRow() const;
    bool IsPendingRow(int row) const { return FState == TDataSetState::dsInsert && row == FInsertRow; }
    // The value shown in a row (the pending copy for the current row while
    // editing); null outside the rows.
    QVariant RowValue(int row, int column) const;
    // Makes a row current, first leaving a pending record as CheckBrowseMode does.
    void GotoRow(int row);

    TDataSetNotifyEvent AfterOpen;
    TDataSetNotifyEvent BeforeInsert;
    TDataSetNotifyEvent OnNewRecord;
    TDataSetNotifyEvent AfterEdit;
    TDataSetNotifyEvent BeforePost;
    TDataSetNotifyEvent AfterPost;
    TDataSetNotifyEvent AfterDelete;

signals:
    // Row numbers as RowCount counts them; none is sent while controls are disabled.
    void RowAboutToBeInserted(int row);
    void RowInserted(int row);
    void RowAboutToBeRemoved(int row);
    void RowRemoved(int row);
    void RowChanged(int row);
    void CurrentRowChanged(int row);
    // Everything may have changed (opened, closed, or controls enabled again).
    void DataSetChanged();

private:
    friend class TField;
    using TRecord = std::vector<QVariant>;

    const QVariant &ActiveValue(int column) const;
    QVariant OldActiveValue(int column) const;
    void SetActiveValue(int column, const QVariant &value);

    void CheckActive() const;
    bool InEditMode() const { return FState == TDataSetState::dsEdit || FState == TDataSetState::dsInsert; }
    void StartInsert(int position);
    void CheckRequiredFields() const;
    void MoveTo(int record);
    void SetEdgeFlags(bool bof, bool eof);
    // Index of the first stored record whose column has exactly this text, or -1.
    int StoredRecordWith(int column, const QString &value) const;

    // Notifications to bound grids, held back while controls are disabled.
    void Notify(void (TMySimpleADODataset::*signal)(int), int row);
    void Notify(void (TMySimpleADODataset::*signal)());
    void NotifyCurrentRow();

    std::vector<std::unique_ptr<TField>> FFields;
    std::deque<TRecord> FRecords;
    TRecord FPending;
    TDataSetState FState = TDataSetState::dsInactive;
    int FCurrent = -1;
    int FInsertRow = -1;
    bool FModified = false;
    bool FBof = true;
    bool FEof = true;
    int FDisableCount = 0;
    bool FRefreshPending = false;
};
