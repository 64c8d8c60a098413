/*
 * Builds the report tool bar. It is a fixed-height frame painted with background(), and its row
 * layout ends in a stretch. Each button or text is inserted just before that stretch, so items
 * line up left to right in the order added and the free space stays on the right.
 */
#include "reporttoolbar.h"

#include "app/common/windowparts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QToolButton>

namespace lcjxc {

ReportToolBar::ReportToolBar(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("Panel1"));
    setFixedHeight(Height);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, background());
    setPalette(p);
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(4, 2, 4, 2);
    m_row->setSpacing(2);
    // The stretch stays last; the add methods insert at count() - 1.
    m_row->addStretch();
}

QToolButton *ReportToolBar::addButton(const char *name, const QString &caption, const QIcon &icon)
{
    QToolButton *b = addToolButton(this, nullptr, name, caption, icon);
    b->setMinimumWidth(52);
    // count() - 1 is the stretch's position, so the new button goes just before it.
    m_row->insertWidget(m_row->count() - 1, b);
    return b;
}

QToolButton *ReportToolBar::addButton(const char *name, const QString &caption, int standardPixmap)
{
    // The int is cast to QStyle::StandardPixmap, so callers pass a QStyle enumerator.
    return addButton(name, caption, style()->standardIcon(QStyle::StandardPixmap(standardPixmap)));
}

QLabel *ReportToolBar::addText(const char *name, const QString &text)
{
    // The text is copied before replacing, because the parameter is const. Each \r becomes a line
    // break.
    auto *label = new QLabel(QString(text).replace(u'\r', u'\n'), this);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    // Stretch factor 1 lets the label take the free width ahead of the trailing stretch.
    m_row->insertWidget(m_row->count() - 1, label, 1);
    return label;
}

} // namespace lcjxc
