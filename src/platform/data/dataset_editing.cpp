/*
 * Runs the record editing cycle of a DataSet. Append and Insert open a buffer for a new row, Edit
 * opens one over the current row, Post writes the buffer into the stored rows and the ordered
 * view, Cancel drops it, and Delete removes the current row. These operations share editBuffer_,
 * modified_, insertBefore_ and editRowId_, which only mean something while state_ is Insert or
 * Edit, and DiscardEdit resets them. Insert, Edit, Post, Cancel and Delete each run their Before
 * event first and then call RequireUnchanged, so an event that moved the cursor or changed the
 * state stops the operation before any data is touched; their After events run last.
 */
#include "platform/core/abort.h"
#include "platform/core/invariant.h"
#include "platform/data/data_error.h"
#include "platform/data/dataset.h"

#include <algorithm>

namespace dfe {

void DataSet::Append() {
    BeginInsert(true);
}

void DataSet::Insert() {
    BeginInsert(false);
}

// CheckBrowseMode posts or cancels any pending edit before the new row begins. The current row is
// captured before the events run so that RequireUnchanged can tell whether BeforeInsert or
// BeforeScroll moved the cursor.
void DataSet::BeginInsert(bool append) {
    CheckActive();
    CheckNotReading();
    CheckEditableView();
    CheckBrowseMode();
    const std::optional<uint32_t> current = HasCurrent() ? std::optional(CurrentId()) : std::nullopt;
    RunCheckedEvent(BeforeInsert);
    RunCheckedEvent(BeforeScroll);
    RequireUnchanged(DataSetState::Browse, current, "BeforeInsert");
    // Only Insert with a current row places the new row before that row. Append, and Insert on an
    // empty view, add it at the end.
    insertBefore_ = !append && HasCurrent() ? std::optional(CurrentId()) : std::nullopt;
    // A new row has no stored values to read through to, so every slot starts as Null, never
    // Unassigned.
    editBuffer_.assign(static_cast<size_t>(dataFieldCount_), Variant::Null());
    modified_ = false;
    SetState(DataSetState::Insert);
    // If calculated fields or OnNewRecord throw, the half-built row is dropped and the dataset
    // returns to Browse before the exception goes on.
    try {
        CalculateFields();
        RunCheckedEvent(OnNewRecord);
    } catch (...) {
        DiscardEdit();
        ResetCalcValues();
        SetState(DataSetState::Browse);
        throw;
    }
    // Defaults from OnNewRecord alone do not make the row worth keeping: leaving it untouched cancels it.
    modified_ = false;
    NotifyDataChange(nullptr);
    RunCheckedEvent(AfterInsert);
    RunCheckedEvent(AfterScroll);
}

// Calling Edit while already inserting or editing does nothing. With no current row, Edit turns
// into an Insert instead.
void DataSet::Edit() {
    CheckActive();
    CheckNotReading();
    if (IsEditing(state_)) return;
    if (!HasCurrent()) {
        Insert();
        return;
    }
    CheckEditableView();
    const uint32_t current = CurrentId();
    RunCheckedEvent(BeforeEdit);
    RequireUnchanged(DataSetState::Browse, current, "BeforeEdit");
    editRowId_ = CurrentId();
    // Unassigned marks a field not written during this edit: it reads through to the stored row.
    editBuffer_.assign(static_cast<size_t>(dataFieldCount_), Variant());
    modified_ = false;
    SetState(DataSetState::Edit);
    NotifyDataChange(nullptr);
    RunCheckedEvent(AfterEdit);
}

// Calculated fields are skipped. EditValue lets an Edit field that was not written be checked
// against its stored value, and Unassigned counts as null.
void DataSet::CheckRequired() const {
    for (const auto& f : fields_) {
        if (f->IsCalculated() || !f->Required()) continue;
        if (EditValue(static_cast<size_t>(f->slot_)).IsNull()) {
            throw DataSetError("Campo '" + f->DisplayLabel() + "' deve ser informado.");
        }
    }
}

void DataSet::Post() {
    CheckActive();
    CheckNotReading();
    if (!IsEditing(state_)) return;
    // posting_ stops BeforePost or any other handler from starting a second Post of the same row.
    // The Release guard clears the flag on every exit, including exceptions.
    if (posting_) throw DataSetError(name_ + ": gravação pedida durante a própria gravação do registro");
    posting_ = true;
    struct Release {
        bool& flag;
        ~Release() { flag = false; }
    } release{posting_};
    NotifyUpdateData();
    // The editing state is kept so RequireUnchanged can confirm that BeforePost left the dataset
    // in that same state.
    const DataSetState editing = state_;
    RunCheckedEvent(BeforePost);
    // A BeforePost that gave its own row up (the clerk abandoned what it asked) has nothing left to post:
    // the row stays cancelled and the post ends quietly, so no caller goes on as if it were stored.
    if (state_ == DataSetState::Browse) ThrowAbort();
    RequireUnchanged(editing, std::nullopt, "BeforePost");
    CheckRequired();
    // A buffer of another width than the stored fields would put values under the wrong columns.
    DFE_INVARIANT(IsEditing(state_) && editBuffer_.size() == static_cast<size_t>(dataFieldCount_),
                  "registro gravado fora de edição ou com outro número de campos");
    // An edited row stays visible unless the filter rejects it. A new row also needs the status
    // filter to show Inserted rows. The filter reads the buffer directly for an insert, but for an
    // edit it reads EditedRow, because Unassigned slots there still mean the stored values.
    const bool visible =
        (state_ == DataSetState::Edit || statusFilter_.Shows(RowStatus::Inserted)) &&
        (!filtered_ || PassesFilter(state_ == DataSetState::Insert ? editBuffer_ : EditedRow()));
    if (state_ == DataSetState::Insert) {
        CommitInsert(visible);
    } else {
        CommitEdit(visible);
    }
    // The buffer was moved from by CommitInsert or emptied slot by slot by CommitEdit; clearing it
    // here returns the dataset to a clean state.
    DiscardEdit();
    bof_ = eof_ = false;
    SetState(DataSetState::Browse);
    // Calculated fields are recomputed only after the state is Browse, so they come from the
    // stored row.
    CalculateFields();
    NotifyDataChange(nullptr);
    RunCheckedEvent(AfterPost);
}

void DataSet::CommitInsert(bool visible) {
    // The new row's id is its index in rows_: with five rows stored, it gets id 5.
    const auto id = static_cast<uint32_t>(rows_.size());
    StoredRow row;
    row.values = std::move(editBuffer_);
    row.serial = nextSerial_++;
    row.status = RowStatus::Inserted;
    StampChange(row);
    rows_.push_back(std::move(row));
    // order_ keeps row ids in their insertion order, apart from what the view shows. The row goes
    // before insertBefore_ or at the end.
    const size_t orderPos = insertBefore_ ? OrderPositionOf(*insertBefore_) : order_.size();
    order_.insert(order_.begin() + static_cast<std::ptrdiff_t>(orderPos), id);
    if (!visible) return;
    const size_t viewPos = insertBefore_ ? ViewPositionOf(*insertBefore_) : view_.size();
    PlaceInView(id, viewPos, true);
}

// The row as it will be once posted.
std::vector<Variant> DataSet::EditedRow() const {
    // This is only valid in Edit state: assigned buffer slots are laid over a copy of the row
    // being edited.
    std::vector<Variant> row = Row(editRowId_).values;
    for (size_t slot = 0; slot < row.size(); ++slot) {
        if (!editBuffer_[slot].IsUnassigned()) row[slot] = editBuffer_[slot];
    }
    return row;
}

const Variant& DataSet::EditValue(size_t slot) const {
    const Variant& pending = editBuffer_[slot];
    // In Insert state the buffer is the only source of values. In Edit state an Unassigned slot
    // reads through to the stored row.
    return state_ == DataSetState::Edit && pending.IsUnassigned() ? Row(editRowId_).values[slot] : pending;
}

// Stores the fields written during the edit; a loaded row keeps the loaded value of each field it changes.
void DataSet::CommitEdit(bool visible) {
    StoredRow& row = Row(editRowId_);
    // A row inserted since loading keeps no original values, because the whole row is new.
    const bool logged = row.status != RowStatus::Inserted;
    for (size_t slot = 0; slot < editBuffer_.size(); ++slot) {
        Variant& pending = editBuffer_[slot];
        if (pending.IsUnassigned()) continue;
        Variant& stored = row.values[slot];
        // operator== treats 1 and 1.0 as equal, so the type is compared too; a change of type
        // still counts as a change.
        if (pending == stored && pending.Type() == stored.Type()) continue;
        const bool known = std::any_of(row.originals.begin(), row.originals.end(),
                                       [&](const auto& o) { return o.first == slot; });
        // Only the first change to a slot saves its value. If a loaded 10 is edited to 20 and then
        // to 30, the original stays 10.
        if (logged && !known) row.originals.emplace_back(static_cast<uint32_t>(slot), std::move(stored));
        stored = std::move(pending);
    }
    // A field edited back to its loaded value is no change; a row with none left is unmodified again.
    std::erase_if(row.originals, [&](const auto& o) {
        const Variant& now = row.values[o.first];
        return now == o.second && now.Type() == o.second.Type();
    });
    if (logged) {
        const RowStatus status = row.originals.empty() ? RowStatus::Unmodified : RowStatus::Modified;
        if (status != row.status) {
            row.status = status;
            StampChange(row);
        }
    }
    // cursor_ is the edited row's position in the view. A row the filter now hides is removed from
    // the view, and the cursor is clamped to the last row.
    const auto pos = static_cast<size_t>(cursor_);
    if (!visible) {
        ViewErase(pos);
        if (pos >= view_.size()) cursor_ = view_.empty() ? 0 : static_cast<int>(view_.size()) - 1;
        return;
    }
    // Without an active index the row keeps its place. With one, it stays put if it still sorts
    // between its neighbours (only its cached prefix is refreshed); otherwise it is removed and
    // placed again.
    if (!index_.Active()) return;
    const bool afterPrevious = pos == 0 || index_.Compare(Row(view_[pos - 1]).values, row.values) <= 0;
    const bool beforeNext =
        pos + 1 >= view_.size() || index_.Compare(row.values, Row(view_[pos + 1]).values) <= 0;
    if (afterPrevious && beforeNext) {
        if (PrefixesReady()) viewPrefix_[pos] = index_.Prefix(row.values);
        return;
    }
    ViewErase(pos);
    PlaceInView(editRowId_, pos, true);
}

// editRowId_ is left as it is; it is only read while the state is Edit.
void DataSet::DiscardEdit() {
    editBuffer_.clear();
    modified_ = false;
    insertBefore_.reset();
}

// Nothing is written to the stored rows. The calculated fields are recomputed from the stored row.
void DataSet::Cancel() {
    CheckActive();
    CheckNotReading();
    if (!IsEditing(state_)) return;
    const DataSetState editing = state_;
    RunCheckedEvent(BeforeCancel);
    RequireUnchanged(editing, std::nullopt, "BeforeCancel");
    DiscardEdit();
    SetState(DataSetState::Browse);
    CalculateFields();
    NotifyDataChange(nullptr);
    RunCheckedEvent(AfterCancel);
}

// An edit that changed nothing is cancelled rather than posted, so an untouched new row
// disappears. If Post throws, for example on a required field, the dataset stays in its editing
// state.
void DataSet::CheckBrowseMode() {
    CheckActive();
    CheckNotReading();
    if (!IsEditing(state_)) return;
    NotifyUpdateData();
    if (modified_) {
        Post();
    } else {
        Cancel();
    }
}

void DataSet::Delete() {
    CheckActive();
    CheckNotReading();
    // Deleting a row that has not been posted just cancels it.
    if (state_ == DataSetState::Insert) {
        Cancel();
        return;
    }
    CheckEditableView();
    if (!HasCurrent()) throw DataSetError(name_ + ": não há registro para excluir");
    const DataSetState before = state_;
    const uint32_t current = CurrentId();
    RunCheckedEvent(BeforeDelete);
    RunCheckedEvent(BeforeScroll);
    RequireUnchanged(before, current, "BeforeDelete");
    // In Edit state the pending changes are dropped, not posted, before the row is deleted.
    DiscardEdit();
    const uint32_t id = CurrentId();
    const auto pos = static_cast<size_t>(cursor_);
    StoredRow& row = Row(id);
    // A row inserted since loading is removed outright. A loaded row is only marked Deleted, with
    // a change stamp, so it remains in rows_.
    if (row.status == RowStatus::Inserted) {
        KillRow(id);
    } else {
        row.status = RowStatus::Deleted;
        StampChange(row);
    }
    ViewErase(pos);
    // Deleting the last row leaves the cursor on the new last row at the end, so delete loops stop.
    eof_ = pos >= view_.size();
    bof_ = view_.empty();
    cursor_ = view_.empty() ? 0 : static_cast<int>(std::min(pos, view_.size() - 1));
    // Compaction happens only when deadRows_ is both above 64 and more than half of rows_: 101
    // dead rows out of 200 compacts, while 60 out of 100 does not.
    if (deadRows_ > 64 && deadRows_ * 2 > rows_.size()) Compact();
    SetState(DataSetState::Browse);
    CalculateFields();
    NotifyDataChange(nullptr);
    RunCheckedEvent(AfterDelete);
    RunCheckedEvent(AfterScroll);
}

} // namespace dfe
