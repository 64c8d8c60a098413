#include "programdatabase.h"

#include "database.h"
#include "schema.h"

namespace lcjxc {

void openProgramDatabase(Database &db)
{
    db.open();
    try {
        // Tables of another program are never written into.
        if (schema::isEmpty(db) && !db.handle().tables().isEmpty())
            throw EngineError(ForeignDatabase);
        db.useWriteAheadLog();
        if (schema::isEmpty(db))
            schema::create(db);
    } catch (const EngineError &) {
        db.close();
        throw;
    }
}

} // namespace lcjxc
