#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

class QLineEdit;

namespace lcjxc {

// The search dialog of a master-data list: a captioned field per criterion
// (Edit1, Edit2, ...), Enter from field to field and in the last one OK,
// "确定(F5)" and "退出(F4)". Each list's dialog names its fields and turns
// their texts into its engine's search criteria.
class FieldSearchDialog : public QDialog
{
    Q_OBJECT
public:
    // "确定(F5)" (also Enter in the last field): closes with Accepted.
    void confirm() { accept(); }

protected:
    FieldSearchDialog(const QString &objectName, const QString &caption, const QStringList &fieldCaptions,
                      QWidget *parent);

    QLineEdit *field(int index) const { return m_fields.at(index); }
    QString text(int index) const;

private:
    QList<QLineEdit *> m_fields;
};

} // namespace lcjxc
