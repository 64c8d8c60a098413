#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace lcjxc {

// The kinds of documents whose goods are staged in `tempspxf` and kept as
// pending lines before their header exists. The code is what a staged row
// stores in `tempspxf.djlx`, and the two letters of the document number.
enum class DocumentKind {
    PurchaseReceipt,  // "CJ": jhd / jhsp
    PurchaseReturn,   // "CT": thd / thsp
    Sale,             // "XS": lsxsd / lsxssp
    CustomerReturn,   // "XT": xsthd / xsthsp
    Lending,          // "JH": jhgl (pending lines have an empty `jh`)
    Transfer,         // "DB": kcdbd / dbsp
    Loss,             // "BS": bsd / bssp
    Surplus,          // "BY": byd / bysp
    SplitLines,       // "CF": cfd / cfsp (the goods a split yields)
    BundleComponents, // "KB": kbd / kbsp (the goods a bundle consumes)
};

// What the stock engine knows of one kind. Table and column names are fixed
// texts of this table, never user input.
struct DocumentKindInfo
{
    DocumentKind kind;
    const char *code;         // "CJ"
    // How picking moves the goods total `spxx.kc`: +1 raises it by the picked
    // quantity (goods come in), -1 lowers it (goods go out), 0 leaves it (a
    // transfer only moves goods between warehouses).
    int pickSign;
    const char *lineTable;    // "jhsp"
    const char *numberColumn; // "jhid"
    const char *headerTable;  // "jhd"; nullptr for lending, which has no header
    // The line column holding the line amount shown as the document total
    // (nullptr when the kind's lines carry no amount).
    const char *amountColumn;
};

namespace DocumentKinds {

const DocumentKindInfo &info(DocumentKind kind);
inline int pickSign(DocumentKind kind) { return info(kind).pickSign; }
inline QString code(DocumentKind kind) { return QString::fromLatin1(info(kind).code); }
std::optional<DocumentKind> fromCode(const QString &code);
const QList<DocumentKind> &all();

// SQL condition, over the line table aliased `l`, that is true for the lines
// still open (pending): no saved header carries their number. A held
// point-of-sale sale (header with customer 0) counts as open, since its stock
// rows have not moved yet. Fixed text without parameters.
QString openLineCondition(DocumentKind kind);
// The same for lines that all lie under one number, bound as the
// condition's one parameter: the header is looked for once per statement
// instead of once per line. (Lending lines carry their state themselves.)
QString openNumberCondition(DocumentKind kind);

// SQL condition, over the sale header `lsxsd` aliased `header`, that is true
// for a saved sale: every sale but a held point-of-sale sale, which has no
// customer (`kh` 0) and nothing received (`sfje` 0). Reports and exports of
// sales take their rows through it. Fixed text without parameters.
QString savedSaleCondition(const QString &header = QStringLiteral("h"));

// The remark (`lsxsd.bz`) that marks a held point-of-sale sale: the login
// maintenance removes the operator's sales carrying it once their day is
// past, so no other sale may be saved with it.
inline const QString HeldSaleMark = QStringLiteral("gd");

} // namespace DocumentKinds
} // namespace lcjxc
