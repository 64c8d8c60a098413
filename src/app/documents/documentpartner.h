#pragma once

#include "app/documents/partnerpanel.h"
#include "app/documents/partnerstrip.h"

#include <QList>
#include <QObject>

#include <functional>
#include <utility>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QToolButton;

namespace lcjxc {

class Context;
class EnterMovesFocus;

// The control names of a document window's partner: the name field with its
// caption and list button, and the search panel.
struct DocumentPartnerNames
{
    const char *caption = nullptr;    // "供货商：" / "客户名称：", a click lists every partner
    const char *field = nullptr;      // the partner's name, also the search field
    const char *listButton = nullptr; // lists every partner
    PartnerPanelNames panel;
};

// The supplier or customer of a document window: the name field, the search
// panel under it, the account strip (where the window has one), and the
// partner's id. The id changes only when a partner is taken from the panel,
// added there, or set by the window (defaults, the save's name check);
// typing in the field alone searches. Taking or adding a partner moves the
// focus to the next field.
//
//   m_supplier = new DocumentPartner(context, PartnerKind::Supplier, names, this);
//   header->addWidget(m_supplier->caption(), 0, 0);
//   header->addLayout(m_supplier->fieldRow(), 0, 1);
//   ...                                          // the controls before the strip
//   layout->addWidget(m_supplier->addStrip(stripNames));
//   m_supplier->setNextField(warehouse);
//   m_supplier->takeDefault();
class DocumentPartner : public QObject
{
    Q_OBJECT
public:
    DocumentPartner(Context &context, PartnerKind kind, const DocumentPartnerNames &names, QWidget *window);

    PartnerKind kind() const { return m_kind; }
    QLabel *caption() const { return m_caption; }
    QLineEdit *field() const { return m_field; }
    QToolButton *listButton() const { return m_listButton; }
    PartnerPanel *panel() const { return m_panel; }
    // Creates the account strip, which shows the figures of every partner
    // taken from now on. Called where the strip stands in the form, so that
    // it takes its place in the window's tab order.
    PartnerAccountStrip *addStrip(const PartnerStripNames &names);
    // Null until added.
    PartnerAccountStrip *strip() const { return m_strip; }
    // The field with its list button, for the window's header layout.
    QHBoxLayout *fieldRow() const;

    qint64 id() const { return m_id; }
    QString name() const;
    // Shows the name (without searching) and keeps the id.
    void setPartner(qint64 id, const QString &name);
    void setId(qint64 id) { m_id = id; }
    // The default partner (none when there is none); the strip is hidden.
    // Throws EngineError when the partners cannot be read.
    void takeDefault();
    void setNextField(QWidget *next) { m_next = next; }
    // The name field gets the focus with its text selected, so that the
    // initials the clerk types replace the name shown and search.
    void focusField();

    // "供货商详细信息" / "客户详细信息": the partner's card; nothing without a
    // partner.
    void showDetails();
    // The card shows the difference with its sign under its designed
    // caption (PartnerDetailsWindow::setPlainDifference).
    void setPlainDifference(bool plain) { m_plainDifference = plain; }

    // The window's F4, F5, F8 and F9 while the panel is shown (PartnerPanel::handleKey).
    bool handleKey(int key);
    // Window shortcuts for keys the panel takes while it is shown; otherwise
    // each runs the window's action:
    //   partner->addKeys(this, {{Qt::Key_F5, [this] { save(); }}, {Qt::Key_F4, [this] { deleteLine(); }}});
    void addKeys(QWidget *window, const QList<std::pair<int, std::function<void()>>> &keys);
    void keepEnter(EnterMovesFocus *enter);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void take(const PartnerRow &partner, bool withAccount);

    Context &m_context;
    PartnerKind m_kind;
    QWidget *m_window;
    qint64 m_id = 0;
    QLabel *m_caption = nullptr;
    QLineEdit *m_field = nullptr;
    QToolButton *m_listButton = nullptr;
    PartnerPanel *m_panel = nullptr;
    PartnerAccountStrip *m_strip = nullptr;
    QWidget *m_next = nullptr;
    bool m_plainDifference = false;
};

} // namespace lcjxc
