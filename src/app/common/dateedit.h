#pragma once

#include <QDateEdit>

namespace lcjxc {

// A date field with a calendar pop-up, showing and giving its date as
// "yyyy-MM-dd" (the form dates are stored in). Starts on today.
//
//   auto *from = new DateEdit(this);
//   from->setObjectName("DateTimePicker1");
//   db.exec(sql, {from->dateText(), to->dateText()});
class DateEdit : public QDateEdit
{
    Q_OBJECT
public:
    explicit DateEdit(QWidget *parent = nullptr);
    explicit DateEdit(const QDate &date, QWidget *parent = nullptr);

    // "yyyy-MM-dd".
    QString dateText() const;
    // Takes a "yyyy-MM-dd" text; returns false and keeps the date when the
    // text is not a valid date.
    bool setDateText(const QString &text);
};

} // namespace lcjxc
