/*
 * Keeps an in-memory table of QVariant records plus one pending record, which Edit, Insert and
 * Append work on until Post stores it or Cancel drops it. Navigation, Locate and GotoRow all go
 * through CheckBrowseMode first. Moving away from a pending record therefore posts it when a value
 * was stored and cancels it otherwise. TField objects reach values through ActiveValue,
 * OldActiveValue and SetActiveValue, which use the pending copy in edit or insert mode. Every
 * change reaches bound grids through Notify, which turns a signal into one deferred refresh while
 * controls are disabled.
 */
#include "MySimpleADODatasetUnit.h"

#include "CodePageUnit.h"

#include <algorithm>

namespace
{
// ActiveValue returns a reference, so its null result for "no current record" needs an object that
// outlives the call.
const QVariant NullValue;
}

TMySimpleADODataset::TMySimpleADODataset(QObject *parent) : QObject(parent) {}

TMySimpleADODataset::~TMySimpleADODataset() = default;

// ---- Columns

void TMySimpleADODataset::AdoptField(std::unique_ptr<TField> field)
{
    // Columns are fixed while the table is open, because each stored record holds exactly one
    // value per declared column.
    if (Active())
        throw EDatabaseError(QStringLiteral("Cannot perform this operation on an open dataset"));
    if (FindField(field->FieldName()))
        throw EDatabaseError(QStringLiteral("Duplicate field name '%1'").arg(field->FieldName()));
    // The new field's index is the field count before push_back, which is its position in FFields
    // and so its column in every record and in FPending; with 3 fields declared the new one gets
    // index 3.
    field->Attach(this, FieldCount());
    FFields.push_back(std::move(field));
}

TField *TMySimpleADODataset::FindField(const QString &fieldName) const
{
    // The first case-insensitive match wins; AdoptField refuses a second field whose name matches
    // this way, so at most one can match.
    for (const auto &field : FFields)
        if (field->FieldName().compare(fieldName, Qt::CaseInsensitive) == 0)
            return field.get();
    return nullptr;
}

TField &TMySimpleADODataset::FieldByName(const QString &fieldName) const
{
    TField *field = FindField(fieldName);
    if (!field)
        throw EDatabaseError(QStringLiteral("Field '%1' not found").arg(fieldName));
    return *field;
}

// ---- Open state

void TMySimpleADODataset::CreateDataSet()
{
    // Reopening needs Close first; the declared fields are kept and every record is discarded.
    if (Active())
        throw EDatabaseError(QStringLiteral("Cannot perform this operation on an open dataset"));
    FRecords.clear();
    FPending.clear();
    FCurrent = -1;
    FInsertRow = -1;
    FModified = false;
    FState = TDataSetState::dsBrowse;
    // An empty table is both at its start and at its end.
    SetEdgeFlags(true, true);
    Notify(&TMySimpleADODataset::DataSetChanged);
    NotifyCurrentRow();
    if (AfterOpen)
        AfterOpen(*this);
}

void TMySimpleADODataset::Close()
{
    if (!Active())
        return;
    // A pending record is dropped without Post or Cancel and without firing their events.
    FState = TDataSetState::dsInactive;
    FRecords.clear();
    FPending.clear();
    FCurrent = -1;
    FInsertRow = -1;
    FModified = false;
    SetEdgeFlags(true, true);
    Notify(&TMySimpleADODataset::DataSetChanged);
}

void TMySimpleADODataset::CheckActive() const
{
    if (!Active())
        throw EDatabaseError(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

// ---- Values of the active record

const QVariant &TMySimpleADODataset::ActiveValue(int column) const
{
    CheckActive();
    // In edit or insert mode a field sees its unposted value; at() throws std::out_of_range for a
    // column outside the fields.
    if (InEditMode())
        return FPending.at(column);
    if (FCurrent < 0)
        return NullValue;
    return FRecords[FCurrent].at(column);
}

QVariant TMySimpleADODataset::OldActiveValue(int column) const
{
    CheckActive();
    // A record being inserted has no stored values yet; in edit mode the old value comes from
    // FRecords, which Edit left untouched.
    if (FState == TDataSetState::dsInsert)
        return QVariant();
    if (FCurrent < 0)
        return QVariant();
    return FRecords[FCurrent].at(column);
}

void TMySimpleADODataset::SetActiveValue(int column, const QVariant &value)
{
    CheckActive();
    if (!InEditMode())
        throw EDatabaseError(QStringLiteral("Dataset not in edit or insert mode"));
    // Modified becomes true on any store, even one that writes the value already there.
    FPending.at(column) = value;
    FModified = true;
    // CurrentRow is the insert position while inserting, so the grid repaints the pending row
    // rather than a stored one.
    Notify(&TMySimpleADODataset::RowChanged, CurrentRow());
}

// ---- Navigation

void TMySimpleADODataset::SetEdgeFlags(bool bof, bool eof)
{
    FBof = bof;
    FEof = eof;
}

void TMySimpleADODataset::MoveTo(int record)
{
    FCurrent = record;
    NotifyCurrentRow();
}

void TMySimpleADODataset::First()
{
    CheckActive();
    CheckBrowseMode();
    // On 3 records this gives record 0 with Bof true and Eof false; on an empty table, record -1
    // with both flags true.
    MoveTo(IsEmpty() ? -1 : 0);
    SetEdgeFlags(true, IsEmpty());
}

void TMySimpleADODataset::Last()
{
    CheckActive();
    CheckBrowseMode();
    // RecordCount() - 1 is -1 on an empty table, which makes "no current record" the result.
    MoveTo(RecordCount() - 1);
    SetEdgeFlags(IsEmpty(), true);
}

void TMySimpleADODataset::Next()
{
    CheckActive();
    CheckBrowseMode();
    // At the last of 3 records FCurrent is 2, 3 < 3 fails, and only Eof is set, without moving.
    if (FCurrent + 1 < RecordCount()) {
        MoveTo(FCurrent + 1);
        SetEdgeFlags(false, false);
    } else {
        SetEdgeFlags(IsEmpty(), true);
    }
}

void TMySimpleADODataset::Prior()
{
    CheckActive();
    CheckBrowseMode();
    if (FCurrent > 0) {
        MoveTo(FCurrent - 1);
        SetEdgeFlags(false, false);
    } else {
        SetEdgeFlags(true, IsEmpty());
    }
}

int TMySimpleADODataset::RecNo() const
{
    // Append on 3 records shows record number 4, the row the pending record occupies.
    if (FState == TDataSetState::dsInsert)
        return FInsertRow + 1;
    return FCurrent + 1;
}

void TMySimpleADODataset::SetRecNo(int recNo)
{
    CheckActive();
    CheckBrowseMode();
    if (IsEmpty())
        return;
    // Out-of-range numbers are pulled to the nearest record: 0 gives record 0, and 10 on 3 records
    // gives record 2. The IsEmpty return keeps std::clamp's low bound at or below its high bound.
    MoveTo(std::clamp(recNo, 1, RecordCount()) - 1);
    SetEdgeFlags(false, false);
}

// ---- Rows as a bound grid sees them

int TMySimpleADODataset::CurrentRow() const
{
    return FState == TDataSetState::dsInsert ? FInsertRow : FCurrent;
}

QVariant TMySimpleADODataset::RowValue(int row, int column) const
{
    if (column < 0 || column >= FieldCount() || !Active())
        return QVariant();
    // While inserting, grid rows are the records with the pending one slotted in at FInsertRow.
    // Later rows map one record back: with FInsertRow 1, row 2 shows record 1.
    if (FState == TDataSetState::dsInsert) {
        if (row == FInsertRow)
            return FPending[column];
        if (row > FInsertRow)
            --row;
    } else if (FState == TDataSetState::dsEdit && row == FCurrent) {
        return FPending[column];
    }
    if (row < 0 || row >= RecordCount())
        return QVariant();
    return FRecords[row][column];
}

void TMySimpleADODataset::GotoRow(int row)
{
    CheckActive();
    // Selecting the row already current keeps a pending record pending instead of posting or
    // cancelling it.
    if (row == CurrentRow())
        return;
    int record = row;
    if (FState == TDataSetState::dsInsert) {
        // Rows after the pending one shift down when it is cancelled and stay when it is posted.
        const int insertRow = FInsertRow;
        const int countBefore = RecordCount();
        if (row > insertRow)
            --record;
        CheckBrowseMode();
        // Example: an insert at row 1 among 3 records, moving to row 3, means record 2. If the
        // pending record is cancelled, the count stays 3 and record 2 is the one meant. If it is
        // posted, the count becomes 4 and the same record now sits at index 3.
        if (RecordCount() > countBefore && record >= insertRow)
            ++record;
    } else {
        CheckBrowseMode();
    }
    // A row outside the records is ignored, but the pending record has already been posted or
    // cancelled by then.
    if (record < 0 || record >= RecordCount())
        return;
    MoveTo(record);
    SetEdgeFlags(false, false);
}

// ---- Editing

void TMySimpleADODataset::CheckBrowseMode()
{
    CheckActive();
    if (!InEditMode())
        return;
    // A failing Post, from BeforePost or a required field, throws out of here and leaves the
    // record pending, so the caller's move or insert does not happen.
    if (FModified)
        Post();
    else
        Cancel();
}

void TMySimpleADODataset::Insert()
{
    CheckActive();
    CheckBrowseMode();
    // The new record goes in before the current one, pushing it one row down.
    StartInsert(IsEmpty() ? 0 : FCurrent);
}

void TMySimpleADODataset::Append()
{
    CheckActive();
    CheckBrowseMode();
    StartInsert(RecordCount());
}

void TMySimpleADODataset::StartInsert(int position)
{
    // BeforeInsert runs before any state changes, so throwing from it cancels the insert with
    // nothing to undo.
    if (BeforeInsert)
        BeforeInsert(*this);
    // The two signals bracket the state change, so between them RowCount grows by exactly one at
    // position.
    Notify(&TMySimpleADODataset::RowAboutToBeInserted, position);
    // The pending record starts with one null value per declared column.
    FPending.assign(FFields.size(), QVariant());
    FInsertRow = position;
    FState = TDataSetState::dsInsert;
    FModified = false;
    SetEdgeFlags(false, false);
    Notify(&TMySimpleADODataset::RowInserted, position);
    NotifyCurrentRow();
    // If a default or OnNewRecord throws, the half-made row is removed again, unless a handler
    // already left insert mode, and the exception goes on to the caller.
    try {
        for (const auto &field : FFields)
            field->AssignDefaultValue();
        if (OnNewRecord)
            OnNewRecord(*this);
    } catch (...) {
        if (FState == TDataSetState::dsInsert)
            Cancel();
        throw;
    }
    // Defaults and values set for a new record do not count as a change by the user.
    FModified = false;
}

void TMySimpleADODataset::Edit()
{
    CheckActive();
    if (InEditMode())
        return;
    // Edit on an empty table starts an insert instead, since there is no record to copy.
    if (IsEmpty()) {
        Insert();
        return;
    }
    // Edits work on this copy, so the stored record keeps its old values for OldActiveValue until
    // Post.
    FPending = FRecords[FCurrent];
    FState = TDataSetState::dsEdit;
    FModified = false;
    if (AfterEdit)
        AfterEdit(*this);
}

void TMySimpleADODataset::CheckRequiredFields() const
{
    for (const auto &field : FFields)
        if (field->Required() && FPending[field->Index()].isNull())
            throw EDatabaseError(QStringLiteral("Field '%1' must have a value").arg(field->DisplayLabel()));
}

void TMySimpleADODataset::Post()
{
    CheckActive();
    if (!InEditMode())
        return;
    // BeforePost may change values, post, cancel or throw; throwing leaves the record pending.
    if (BeforePost)
        BeforePost(*this);
    if (!InEditMode()) // the handler settled the record itself
        return;
    // Required fields are checked after BeforePost, so that handler can still fill them in.
    CheckRequiredFields();
    // Read before the state changes, because CurrentRow depends on FState. For an insert it equals
    // the index the record gets, so the grid sees a changed row and no new one.
    const int row = CurrentRow();
    if (FState == TDataSetState::dsEdit) {
        FRecords[FCurrent] = std::move(FPending);
    } else {
        // Records from FInsertRow on shift one index up, and the new record becomes current.
        FRecords.insert(FRecords.begin() + FInsertRow, std::move(FPending));
        FCurrent = FInsertRow;
        FInsertRow = -1;
    }
    // The moved-from vector is cleared so that FPending is empty in browse mode.
    FPending.clear();
    FState = TDataSetState::dsBrowse;
    FModified = false;
    SetEdgeFlags(false, false);
    Notify(&TMySimpleADODataset::RowChanged, row);
    NotifyCurrentRow();
    if (AfterPost)
        AfterPost(*this);
}

void TMySimpleADODataset::Cancel()
{
    CheckActive();
    // FCurrent was not changed by Insert, so after the row is removed it points to the record that
    // was current before.
    if (FState == TDataSetState::dsInsert) {
        const int row = FInsertRow;
        Notify(&TMySimpleADODataset::RowAboutToBeRemoved, row);
        FState = TDataSetState::dsBrowse;
        FPending.clear();
        FInsertRow = -1;
        FModified = false;
        SetEdgeFlags(IsEmpty(), IsEmpty());
        Notify(&TMySimpleADODataset::RowRemoved, row);
        NotifyCurrentRow();
    } else if (FState == TDataSetState::dsEdit) {
        FState = TDataSetState::dsBrowse;
        FPending.clear();
        FModified = false;
        // The row is repainted with the stored values, which the cancelled edits never touched.
        Notify(&TMySimpleADODataset::RowChanged, FCurrent);
    }
}

void TMySimpleADODataset::Delete()
{
    CheckActive();
    // While inserting, Delete only drops the pending record; no stored record is removed and
    // AfterDelete does not run.
    if (FState == TDataSetState::dsInsert) {
        Cancel();
        return;
    }
    if (IsEmpty())
        throw EDatabaseError(QStringLiteral("Cannot perform this operation on an empty dataset"));
    const int row = FCurrent;
    Notify(&TMySimpleADODataset::RowAboutToBeRemoved, row);
    // Unposted edits of the record being deleted are dropped with it.
    FState = TDataSetState::dsBrowse;
    FPending.clear();
    FModified = false;
    FRecords.erase(FRecords.begin() + row);
    // The following record becomes current, or the new last one. Deleting index 2 of 3 gives
    // min(2, 1) = 1; deleting the only record gives -1.
    FCurrent = std::min(row, RecordCount() - 1);
    SetEdgeFlags(IsEmpty(), IsEmpty());
    Notify(&TMySimpleADODataset::RowRemoved, row);
    NotifyCurrentRow();
    if (AfterDelete)
        AfterDelete(*this);
}

// ---- Searching

int TMySimpleADODataset::StoredRecordWith(int column, const QString &value) const
{
    const TFieldType type = FFields[column]->DataType();
    const bool bytes = type == TFieldType::ftString || type == TFieldType::ftBlob;
    // 8-bit values are compared as bytes; a text the code page cannot carry matches none of them.
    const QByteArray ansiValue = bytes ? UnicodeToAnsi(value) : QByteArray();
    const bool representable = !bytes || AnsiToUnicode(ansiValue) == value;
    // Only stored records are scanned, first match wins; a pending record is not in FRecords.
    for (int i = 0; i < RecordCount(); ++i) {
        const QVariant &stored = FRecords[i][column];
        // A null stored value matches the empty text. Other 8-bit values are compared byte for
        // byte in the code page, and every other type by its TField::PlainText.
        if (stored.isNull() ? value.isEmpty()
                            : representable && (bytes ? stored.toByteArray() == ansiValue
                                                      : TField::PlainText(stored) == value))
            return i;
    }
    return -1;
}

bool TMySimpleADODataset::Locate(const QString &fieldName, const QString &value)
{
    const int column = FieldByName(fieldName).Index();
    CheckActive();
    // A pending record is posted or cancelled before the search, so a posted one can be found.
    CheckBrowseMode();
    const int found = StoredRecordWith(column, value);
    if (found < 0)
        return false;
    MoveTo(found);
    SetEdgeFlags(false, false);
    return true;
}

bool TMySimpleADODataset::UnderFindRecord(const QString &FieldName, const QString &Value,
                                          const QString &KeyField, const QString &KeyValue) const
{
    CheckActive();
    const int found = StoredRecordWith(FieldByName(FieldName).Index(), Value);
    if (found < 0)
        return false;
    if (KeyField.isEmpty())
        return true;
    // The key column is compared as plain text; a difference in case or spacing is a mismatch.
    return TField::PlainText(FRecords[found][FieldByName(KeyField).Index()]) == KeyValue;
}

bool TMySimpleADODataset::UnderFindRecord2(const QString &FieldName, const QString &Value,
                                           const QString &KeyField, int KeyValue) const
{
    CheckActive();
    const int found = StoredRecordWith(FieldByName(FieldName).Index(), Value);
    if (found < 0)
        return false;
    if (KeyField.isEmpty())
        return true;
    // The key value goes through QVariant::toInt, so a stored text that is not a number compares
    // as 0.
    return FRecords[found][FieldByName(KeyField).Index()].toInt() == KeyValue;
}

// ---- Bound grids

void TMySimpleADODataset::DisableControls()
{
    // Calls nest by counting: two DisableControls need two EnableControls before grids hear
    // anything again.
    ++FDisableCount;
}

void TMySimpleADODataset::EnableControls()
{
    // An unmatched EnableControls is ignored, so the count never goes below zero.
    if (FDisableCount == 0)
        return;
    // The row signals skipped meanwhile are not replayed; one DataSetChanged and the current row
    // stand in for them all.
    if (--FDisableCount == 0 && FRefreshPending) {
        FRefreshPending = false;
        emit DataSetChanged();
        emit CurrentRowChanged(CurrentRow());
    }
}

void TMySimpleADODataset::Notify(void (TMySimpleADODataset::*signal)(int), int row)
{
    // The row number is dropped here; only the flag records that something changed.
    if (ControlsDisabled())
        FRefreshPending = true;
    else
        emit(this->*signal)(row);
}

void TMySimpleADODataset::Notify(void (TMySimpleADODataset::*signal)())
{
    if (ControlsDisabled())
        FRefreshPending = true;
    else
        emit(this->*signal)();
}

void TMySimpleADODataset::NotifyCurrentRow()
{
    Notify(&TMySimpleADODataset::CurrentRowChanged, CurrentRow());
}
