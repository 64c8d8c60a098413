#pragma once

#include <QDialog>

class QMenu;
class QToolButton;

namespace lcjxc {

class Context;

// MaintenanceHubWindow "系统维护": picture buttons for backup and restore,
// initialisation, the password, year-end closing, the operation log, the
// branch settings and export, and report design. Each opens its window
// modally through its opener, which checks the right first.
class MaintenanceHubWindow : public QDialog
{
    Q_OBJECT
public:
    explicit MaintenanceHubWindow(Context &context, QWidget *parent = nullptr);

    // The menu of SpeedButton6 "分店管理" (PopupMenu1): N4 "分店名设置",
    // N5 "本店数据导出".
    QMenu *branchMenu() const { return m_branchMenu; }

private:
    QToolButton *addButton(const char *name, const QString &caption, const QString &glyph, int column);
    void openBackup();

    Context &m_context;
    QMenu *m_branchMenu = nullptr;
};

} // namespace lcjxc
