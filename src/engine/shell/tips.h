#pragma once

#include <QList>
#include <QString>

class QSettings;

namespace lcjxc {

class Database;

// The tips of the day (`mryt`) and where the walk through them stands. The
// row whose `state` is true is the tip shown when the tip window opens; each
// step moves the mark at once, so the next opening (in this or a later run)
// starts with the tip shown last. Rows are walked in the order they were
// inserted.
class TipWalk
{
public:
    explicit TipWalk(Database &db);

    // Reads the tips; the current tip is the first marked one, else the first.
    void load();
    bool isEmpty() const { return m_tips.isEmpty(); }
    int count() const { return int(m_tips.size()); }
    int currentIndex() const { return m_current; }
    // The current tip's text; empty when there are no tips.
    QString currentText() const;

    // One step forward (past the last tip to the first) or back (from the
    // first to the last): the tip left loses its mark, the tip reached gets
    // it, in one transaction. Nothing happens without tips.
    void next();
    void previous();

private:
    struct Tip
    {
        qint64 id;
        QString text;
    };
    void moveTo(int index);

    Database &m_db;
    QList<Tip> m_tips;
    int m_current = 0;
};

// sysint.ini [mryt] state: open the tip window after the login ("1"/"0",
// true when missing).
bool showTipsAtStart(QSettings &ini);
void setShowTipsAtStart(QSettings &ini, bool show);

} // namespace lcjxc
