#pragma once

#include "app/common/datagrid.h"

#include <QList>

namespace lcjxc {

// A list window whose grid shows engine records (each with an `id`) keeps
// the records in the order its model was filled; these find the record of
// the current row and put the row of a record current.

// The record at the grid's current row, null when there is none.
template <typename Record>
const Record *currentRecord(const DataGrid &grid, const QList<Record> &records)
{
    const int row = grid.currentSourceRow();
    return row >= 0 && row < records.size() ? &records[row] : nullptr;
}

// The id of the record at the current row, 0 when there is none.
template <typename Record>
qint64 currentRecordId(const DataGrid &grid, const QList<Record> &records)
{
    const Record *record = currentRecord(grid, records);
    return record ? record->id : 0;
}

// Puts the row of the record with `id` current; false when it is not listed.
template <typename Record>
bool selectRecord(DataGrid &grid, const QList<Record> &records, qint64 id)
{
    for (int i = 0; i < records.size(); ++i) {
        if (records[i].id == id)
            return grid.selectSourceRow(i);
    }
    return false;
}

} // namespace lcjxc
