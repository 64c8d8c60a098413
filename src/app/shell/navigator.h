#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringView>

class QAbstractButton;
class QWidget;

namespace lcjxc {

class Context;
class MainWindow;
struct MainEntry;

// Fills the main window's six pages, their link strips and corner pictures
// with the entries of the main entry table, and connects them and the
// toolbar's entries to their windows.
class Navigator : public QObject
{
    Q_OBJECT
public:
    Navigator(MainWindow &window, Context &context);

    // Runs the entry of that control name as a click on it does (its right,
    // then its window). False when the right was refused.
    bool open(QStringView control);
    // The entry of that control name ("SpeedButton13", "Image40").
    QAbstractButton *entry(const QString &controlName) const;

private:
    void build();
    QAbstractButton *makeEntry(QWidget *parent, const MainEntry &entry);
    void connectEntry(QAbstractButton *button, const MainEntry &entry);

    MainWindow &m_window;
    Context &m_context;
    QHash<QString, QAbstractButton *> m_entries;
};

} // namespace lcjxc
