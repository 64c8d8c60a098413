#pragma once

#include "engine/session/rights.h"

#include <QStringView>

#include <span>

class QWidget;

namespace lcjxc {

class Context;

// Where an entry sits on the main window.
enum class EntryPlace {
    Button,  // a picture button in the centre of its page
    Link,    // a text link in the strip along the bottom of pages 1 to 3
    Corner,  // the current-stock picture in the bottom-right corner of a page
    Toolbar, // a button of the toolbar above the pages (page 0)
};

// Opens one window of a subsystem: prepares it, shows it modally and frees it.
// Each subsystem's openers.h declares its own; none checks a right itself.
using OpenFunction = void (*)(QWidget *parent, Context &context);

// One entry of the main window.
struct MainEntry
{
    QStringView control;        // object name, "SpeedButton13"
    QStringView caption;        // "采购进货"
    QStringView glyph;          // the character on its picture (none on links)
    int page;                   // 1 to 6; 0 on the toolbar
    EntryPlace place;
    const Rights::Guard *right; // the right it needs; null: none
    OpenFunction open;          // null while its window is not built yet
};

// Every entry of the main window: the pages' buttons in their order, their
// links and corner pictures, and the toolbar's entries. A subsystem declares
// its open functions in its own openers.h; the table includes that header and
// names the function in the rows of its entries, which are then enabled.
std::span<const MainEntry> mainEntries();
// The entry of that control name; null when there is none.
const MainEntry *mainEntry(QStringView control);

// Runs an entry as a click on it does: checks its right first (the refusal in
// a "系统信息" box, no window), then opens its window when one is built.
// Returns false only when the right was refused.
bool runEntry(const MainEntry &entry, QWidget *parent, Context &context);
// The same for the entry of that control name; a name that is no entry opens
// nothing and returns true.
bool runEntry(QStringView control, QWidget *parent, Context &context);

} // namespace lcjxc
