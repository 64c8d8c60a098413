#pragma once

#include <QDialog>

class QLabel;

namespace lcjxc {

class Context;

// AboutBox "关于本软件": a borderless box with the product picture, the
// edition, the program's version and the maker's web address. A click on the
// picture closes it.
class AboutBox : public QDialog
{
    Q_OBJECT
public:
    explicit AboutBox(Context &context, QWidget *parent = nullptr);

    void setEdition(const QString &text); // Label2
    QString edition() const;
    // "版本 " + the program's version.
    QString version() const;
    QString webAddress() const { return m_address; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *m_picture = nullptr;
    QLabel *m_edition = nullptr;
    QLabel *m_version = nullptr;
    QLabel *m_link = nullptr;
    QString m_address;
};

// "关于本软件": the about box with the standard edition, shown modally.
void showAboutBox(Context &context, QWidget *parent);

} // namespace lcjxc
