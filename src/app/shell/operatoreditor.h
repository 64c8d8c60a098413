#pragma once

#include "engine/shell/operators.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace lcjxc {

class Context;

// OperatorDialog "增加操作员" / "修改操作员": an operator's number, name, post,
// password and the check-box tree of its rights.
class OperatorDialog : public QDialog
{
    Q_OBJECT
public:
    enum class Mode { Add, Modify };

    OperatorDialog(Context &context, Mode mode, QWidget *parent = nullptr);

    Mode mode() const { return m_mode; }
    // Modify: the operator to edit (number fixed, passwords empty, the tree
    // from its rights strings).
    void setOperator(const Operators::Record &record);

    // The rights as the tree shows them.
    RightsStrings rights() const;
    // The tree's node of a module (1 to 6) or of one of its functions.
    QTreeWidgetItem *moduleNode(int module) const;
    QTreeWidgetItem *functionNode(int module, int position) const;

    // Button1 "保存(F4)".
    void save();

private:
    void buildTree();
    void nodeChanged(QTreeWidgetItem *item, int column);
    void focusField(Operators::Field field);

    Context &m_context;
    Mode m_mode;
    QString m_oldName;
    QLineEdit *m_number = nullptr;       // Edit1
    QLineEdit *m_name = nullptr;         // Edit2
    QLineEdit *m_post = nullptr;         // Edit3
    QLineEdit *m_password = nullptr;     // Edit4
    QLineEdit *m_confirmation = nullptr; // Edit5
    QLabel *m_hint = nullptr;            // Label5
    QTreeWidget *m_tree = nullptr;       // TreeView1
    bool m_settingTree = false;
};

} // namespace lcjxc
