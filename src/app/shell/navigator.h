#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>

class QWidget;
class QAbstractButton;

namespace lcjxc {

class Context;
class MainWindow;

// Opens a module window: creates, prepares, shows modally and frees it.
using OpenerFunction = std::function<void(QWidget *parent, Context &context)>;

// The module openers of the main window by their handler names
// ("SpeedButton13Click"). Running one checks its right first.
class ModuleOpeners
{
public:
    ModuleOpeners();

    void add(const QString &opener, OpenerFunction function);
    bool isAvailable(const QString &opener) const;
    // The rights check, then the window when one is available. Returns false
    // when the right was refused.
    bool run(const QString &opener, QWidget *parent, Context &context) const;

private:
    QHash<QString, OpenerFunction> m_functions;
};

// Fills the main window's six pages, their link strips and corner pictures
// with the module entries, and connects them and the toolbar to the openers.
class Navigator : public QObject
{
    Q_OBJECT
public:
    Navigator(MainWindow &window, Context &context, ModuleOpeners openers);

    const ModuleOpeners &openers() const { return m_openers; }
    // Runs the opener that a page entry or toolbar button names.
    bool open(const QString &opener);
    // The entry of that control name ("SpeedButton13", "Image40").
    QAbstractButton *entry(const QString &controlName) const;

private:
    void build();
    QAbstractButton *makeEntry(QWidget *parent, const QString &control, const QString &caption,
                               const QString &opener, int page, bool link);

    MainWindow &m_window;
    Context &m_context;
    ModuleOpeners m_openers;
    QHash<QString, QAbstractButton *> m_entries;
};

// Every opener that has a window in this build.
ModuleOpeners standardOpeners();

} // namespace lcjxc
