#pragma once

#include <QGridLayout>
#include <QLabel>
#include <QList>
#include <QString>

namespace lcjxc {

// A label with its control name.
inline QLabel *namedLabel(QWidget *parent, const char *name, const QString &text = {})
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

// A label shown in red (a selected document's number, a partner's name).
inline QLabel *redLabel(QWidget *parent, const char *name, const QString &text = {})
{
    QLabel *l = namedLabel(parent, name, text);
    l->setStyleSheet(QStringLiteral("color: red"));
    return l;
}

// One row of a dialog's information block: a caption and the label beside it
// that shows the value.
struct CaptionRow
{
    QString caption;
    const char *captionName;
    const char *valueName;
};

// Puts the rows into `grid` from `firstRow` on (captions in column 0, values
// in column 1) and returns the value labels in row order.
inline QList<QLabel *> addCaptionRows(QWidget *parent, QGridLayout *grid, const QList<CaptionRow> &rows,
                                      int firstRow = 0)
{
    QList<QLabel *> values;
    for (const CaptionRow &r : rows) {
        const int row = firstRow + int(values.size());
        grid->addWidget(namedLabel(parent, r.captionName, r.caption), row, 0);
        values << namedLabel(parent, r.valueName);
        grid->addWidget(values.last(), row, 1);
    }
    return values;
}

} // namespace lcjxc
