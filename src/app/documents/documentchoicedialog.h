#pragma once

#include <QDialog>
#include <QStringList>

class QLineEdit;
class QPushButton;

namespace lcjxc {

// DocumentChoiceDialog "选择单据": finds an earlier document in the item dialog's history
// by its number. The opener gives the numbers of the history rows in the
// order shown and reads back the row found.
class DocumentChoiceDialog : public QDialog
{
    Q_OBJECT
public:
    explicit DocumentChoiceDialog(QWidget *parent = nullptr);

    void setNumbers(const QStringList &numbers);
    // After OK: the position (in the given numbers) of the first row whose
    // number equals the typed one; -1 otherwise.
    int chosenRow() const { return m_chosen; }

    void confirm();

private:
    QLineEdit *m_number = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_leave = nullptr;
    QStringList m_numbers;
    int m_chosen = -1;
};

} // namespace lcjxc
