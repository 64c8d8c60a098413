/*
 * Builds the main window's entries from the main entry table and connects them to their windows.
 * build runs once from the constructor, so the main window's button panels, link strips, corner
 * areas and toolbar buttons must already exist when the navigator is created. Each entry becomes a
 * flat link button or a picture tool button according to its place. connectEntry records every
 * button by control name in m_entries, where entry() looks it up. A click on a button and open()
 * both go through runEntry, with the main window as parent.
 */
#include "navigator.h"

#include "app/shell/mainentries.h"
#include "app/shell/mainwindow.h"
#include "app/shell/moduleicons.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>

namespace lcjxc {

namespace {

const QString kNotYet = QStringLiteral("该功能尚未提供");

} // namespace

Navigator::Navigator(MainWindow &window, Context &context)
    : QObject(&window), m_window(window), m_context(context)
{
    setObjectName(QStringLiteral("navigator"));
    build();
}

bool Navigator::open(QStringView control) { return runEntry(control, &m_window, m_context); }

QAbstractButton *Navigator::entry(const QString &controlName) const { return m_entries.value(controlName); }

QAbstractButton *Navigator::makeEntry(QWidget *parent, const MainEntry &entry)
{
    const QString caption = entry.caption.toString();
    QAbstractButton *button;
    if (entry.place == EntryPlace::Link) {
        auto *b = new QPushButton(caption, parent);
        b->setFlat(true);
        b->setCursor(Qt::PointingHandCursor);
        b->setStyleSheet(QStringLiteral("QPushButton { color: #1565c0; text-decoration: underline; border: none; padding: 2px 10px; }"
                                        "QPushButton:disabled { color: #9e9e9e; }"));
        button = b;
    } else {
        auto *b = new QToolButton(parent);
        b->setText(caption);
        b->setIcon(ModuleIcons::tile(entry.glyph.toString(), ModuleIcons::pageColor(entry.page)));
        b->setIconSize(QSize(48, 48));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setAutoRaise(true);
        b->setMinimumSize(112, 88);
        button = b;
    }
    button->setObjectName(entry.control.toString());
    // Entries without an open function get the not-yet tooltip; connectEntry also leaves them
    // disabled.
    button->setToolTip(entry.open ? caption : kNotYet);
    connectEntry(button, entry);
    return button;
}

void Navigator::connectEntry(QAbstractButton *button, const MainEntry &entry)
{
    button->setEnabled(entry.open != nullptr);
    // The lambda keeps a reference to the table row, so each row that mainEntries() yields must
    // stay alive as long as its button.
    connect(button, &QAbstractButton::clicked, this, [this, &entry] { runEntry(entry, &m_window, m_context); });
    // A second entry with the same control name replaces the first in the lookup, though both
    // buttons stay connected.
    m_entries.insert(entry.control.toString(), button);
}

void Navigator::build()
{
    for (int page = 1; page <= 6; ++page) {
        QWidget *panel = m_window.buttonPanel(page);
        auto *grid = new QGridLayout(panel);
        grid->setHorizontalSpacing(24);
        grid->setVerticalSpacing(18);
        QWidget *strip = m_window.linkStrip(page);
        QHBoxLayout *links = nullptr;
        if (strip) {
            links = new QHBoxLayout(strip);
            // Stretches on both sides, this one and the one added after the loop, centre the links
            // in the strip.
            links->addStretch(1);
        }
        int index = 0;
        // Page 4 lays out five columns and the others three. On page 4 the seventh button (index
        // 6) lands at row 1, column 1; elsewhere it lands at row 2, column 0.
        const int columns = page == 4 ? 5 : 3;
        for (const MainEntry &e : mainEntries()) {
            if (e.page != page)
                continue;
            switch (e.place) {
            case EntryPlace::Button:
                grid->addWidget(makeEntry(panel, e), index / columns, index % columns);
                ++index;
                break;
            case EntryPlace::Link:
                // Link entries on a page without a strip are dropped without a message.
                if (links)
                    links->addWidget(makeEntry(strip, e));
                break;
            case EntryPlace::Corner: {
                QWidget *corner = m_window.cornerArea(page);
                // Relies on the corner area already having a layout of its own.
                corner->layout()->addWidget(makeEntry(corner, e));
                break;
            }
            case EntryPlace::Toolbar:
                // Toolbar entries are connected in the second pass below, because their buttons
                // come from the main window.
                break;
            }
        }
        if (links)
            links->addStretch(1);
    }
    // The toolbar's entry buttons are the main window's own; they say only
    // when their window is not there yet.
    for (const MainEntry &e : mainEntries()) {
        if (e.place != EntryPlace::Toolbar)
            continue;
        QToolButton *button = m_window.toolButton(e.control.toString());
        // An entry with an open function keeps the tooltip the main window gave its button.
        if (!e.open)
            button->setToolTip(kNotYet);
        connectEntry(button, e);
    }
}

} // namespace lcjxc
