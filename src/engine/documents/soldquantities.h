#pragma once

#include "engine/db/storedfigurerepair.h"

namespace lcjxc {

class Database;

// `kc.ljxssl`: per stock row, the net quantity of the saved sales less the
// customer returns of its goods in its warehouse that are still in the
// books. It moves with the row's sold quantity `xssl` (StockRows::add, by
// the sale and return postings and their deletions, one update of the row
// the save writes anyway); unlike `xssl` it loses what a year-end closing
// removes. The statement prices the goods sold over all dates at the rows'
// present cost from it, without reading every sale line.
//
// The figure as a repairable column (login maintenance, year-end closing,
// consistency check): the sums group the lines by goods and warehouse and
// key them to their stock row; a row without lines holds 0. Lines whose
// goods have no stock row in the warehouse have no figure, as the statement
// leaves them out.
StoredFigureRepair::Column soldQuantitiesColumn();

// Sets every stock row's figure that differs from its documents', in one
// transaction (joins the caller's): fixtures and tools that write documents
// directly.
void rebuildSoldQuantities(Database &db);

} // namespace lcjxc
