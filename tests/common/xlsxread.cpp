/*
 * Reads xlsx workbooks back in tests. Each part is pulled out of the archive with the external
 * unzip tool, and its XML is scanned with QXmlStreamReader. sheetNames reads the workbook part.
 * sheetCells resolves each cell value, either through the shared-string table or as raw numeric
 * text, and sheetTexts flattens those cells to text. sheetFormats maps each cell's style index to
 * a format id through the styles part's cellXfs list, then to a format code. Cells are placed by
 * the column letters of their r reference, so each row is padded with empty entries up to its last
 * written column.
 */
#include "xlsxread.h"

#include <QHash>
#include <QProcess>
#include <QXmlStreamReader>

namespace lcjxc::test {

QString zipMember(const QString &path, const QString &member)
{
    QProcess process;
    process.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, member});
    // Waiting stops after 60 seconds. A timeout or a non-zero exit yields the marker text, which
    // holds none of the elements the readers below look for, so they return empty results.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QStringLiteral("<unzip failed>");
    return QString::fromUtf8(process.readAllStandardOutput());
}

QStringList sheetNames(const QString &path)
{
    QStringList names;
    QXmlStreamReader xml(zipMember(path, QStringLiteral("xl/workbook.xml")));
    while (!xml.atEnd()) {
        xml.readNext();
        // Only the name attribute is read, and the sheets come back in the order their elements
        // appear.
        if (xml.isStartElement() && xml.name() == QLatin1String("sheet"))
            names << xml.attributes().value(QLatin1String("name")).toString();
    }
    return names;
}

namespace {

QStringList sharedStrings(const QString &path)
{
    QStringList strings;
    QXmlStreamReader xml(zipMember(path, QStringLiteral("xl/sharedStrings.xml")));
    QString current;
    while (!xml.atEnd()) {
        xml.readNext();
        // One item may split its text over several t runs. Each si therefore clears the buffer,
        // every t inside it is appended, and the closing si stores the joined text. A cell's
        // shared-string number is then the index of its item in this list.
        if (xml.isStartElement() && xml.name() == QLatin1String("si"))
            current.clear();
        else if (xml.isStartElement() && xml.name() == QLatin1String("t"))
            current += xml.readElementText();
        else if (xml.isEndElement() && xml.name() == QLatin1String("si"))
            strings << current;
    }
    return strings;
}

// "C12" -> column 2 (0-based).
int columnOf(QStringView reference)
{
    int column = 0;
    for (const QChar c : reference) {
        if (!c.isLetter())
            break;
        // Letters count as base-26 digits with A = 1. For "AB7", A gives 1, B gives 1*26+2 = 28,
        // the digit 7 ends the loop, and 27 is returned.
        column = column * 26 + (c.unicode() - 'A' + 1);
    }
    return column - 1;
}

} // namespace

QList<QList<XlsxCell>> sheetCells(const QString &path, int position)
{
    const QStringList strings = sharedStrings(path);
    QList<QList<XlsxCell>> rows;
    QXmlStreamReader xml(zipMember(path, QStringLiteral("xl/worksheets/sheet%1.xml").arg(position)));
    QString type;
    int column = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("row")) {
            rows.append(QList<XlsxCell>());
        } else if (xml.name() == QLatin1String("c")) {
            // The type and column of this c element are kept until its v element, which comes
            // later in the token stream of the same cell.
            type = xml.attributes().value(QLatin1String("t")).toString();
            column = columnOf(xml.attributes().value(QLatin1String("r")));
        } else if (xml.name() == QLatin1String("v") && !rows.isEmpty()) {
            const QString value = xml.readElementText();
            QList<XlsxCell> &row = rows.last();
            // Cells the sheet skips before this column become default cells, with empty text and
            // number false.
            while (row.size() <= column)
                row.append(XlsxCell());
            // Type s makes the value an index into the shared strings, and QList::value gives an
            // empty text for an index out of range. Every other type keeps the stored text and is
            // marked as a number.
            row[column] = type == QLatin1String("s") ? XlsxCell{strings.value(value.toInt()), false}
                                                     : XlsxCell{value, true};
        }
    }
    return rows;
}

QList<QStringList> sheetTexts(const QString &path, int position)
{
    QList<QStringList> texts;
    for (const QList<XlsxCell> &row : sheetCells(path, position)) {
        QStringList line;
        for (const XlsxCell &cell : row)
            line << cell.text;
        texts << line;
    }
    return texts;
}

QList<QStringList> sheetFormats(const QString &path, int position)
{
    // The workbook's format codes by id (the built-in ones it uses among
    // them), and each cell style's format id.
    QHash<int, QString> codes{{0, QString()}, {1, QStringLiteral("0")}, {2, QStringLiteral("0.00")},
                              {3, QStringLiteral("#,##0")}, {4, QStringLiteral("#,##0.00")}};
    QList<int> styles;
    QXmlStreamReader css(zipMember(path, QStringLiteral("xl/styles.xml")));
    bool inCellStyles = false;
    while (!css.atEnd()) {
        css.readNext();
        // A numFmt with the same id as a seeded entry replaces it, and other ids are added.
        if (css.isStartElement() && css.name() == QLatin1String("numFmt"))
            codes.insert(css.attributes().value(QLatin1String("numFmtId")).toInt(),
                         css.attributes().value(QLatin1String("formatCode")).toString());
        else if (css.name() == QLatin1String("cellXfs"))
            inCellStyles = css.isStartElement();
        else if (inCellStyles && css.isStartElement() && css.name() == QLatin1String("xf"))
            styles.append(css.attributes().value(QLatin1String("numFmtId")).toInt());
    }
    QList<QStringList> rows;
    QXmlStreamReader xml(zipMember(path, QStringLiteral("xl/worksheets/sheet%1.xml").arg(position)));
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("row")) {
            rows.append(QStringList());
        } else if (xml.name() == QLatin1String("c") && !rows.isEmpty()) {
            const int column = columnOf(xml.attributes().value(QLatin1String("r")));
            // A cell without an s attribute reads as 0, the first style.
            const int style = xml.attributes().value(QLatin1String("s")).toInt();
            QStringList &row = rows.last();
            while (row.size() <= column)
                row.append(QString());
            // A style index beyond the list maps to format id 0, and an unknown id maps to an
            // empty code; both read as General. Example: s="2" with styles [0, 4, 164] and a
            // numFmt 164 of "0.####" gives "0.####".
            row[column] = codes.value(styles.value(style));
        }
    }
    return rows;
}

} // namespace lcjxc::test
