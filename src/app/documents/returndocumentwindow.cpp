#include "returndocumentwindow.h"

#include "app/common/rightscheck.h"
#include "app/common/shortcuts.h"
#include "app/common/windowparts.h"
#include "app/documents/documentpayment.h"
#include "app/documents/partnerpanel.h"
#include "engine/documents/documentreturnfill.h"
#include "engine/shell/context.h"

#include <QPushButton>

namespace lcjxc {

ReturnDocumentWindow::ReturnDocumentWindow(Context &context, PartnerDocumentSetup setup, const Rights::Guard &right,
                                           QWidget *parent)
    : PartnerDocumentWindow(context, std::move(setup), parent), m_right(right)
{
    m_wholeDocument = addPushButton(this, nullptr, "Button11", QStringLiteral("整单退货(F7)"));
    m_wholeDocument->setAutoDefault(false);
    m_wholeDocument->setEnabled(false);
    addBarButton(m_wholeDocument, BarPlace::End);
}

void ReturnDocumentWindow::enableWholeDocument(const std::function<void()> &chooseDocument)
{
    m_wholeDocument->setEnabled(true);
    connect(m_wholeDocument, &QPushButton::clicked, this, chooseDocument);
    addShortcut(this, Qt::Key_F7, m_wholeDocument);
}

Money ReturnDocumentWindow::due() const { return payment()->payable(); }

Money ReturnDocumentWindow::refund() const { return payment()->paid(); }

bool ReturnDocumentWindow::mayEnterLines() { return ensureRight(this, context(), m_right); }

void ReturnDocumentWindow::declined() { payment()->focusPaid(); }

void ReturnDocumentWindow::keyF9() { partner()->panel()->modifyPartner(); }

bool ReturnDocumentWindow::returnWholeDocument(const QString &number)
{
    return takeFilledReturn([&] {
        return DocumentReturnFill::wholeDocument(context().db(), context().session(), setup().kind,
                                                 {this->number(), partnerId(), warehouseId()}, number);
    });
}

bool ReturnDocumentWindow::returnDocumentLine(qint64 lineId)
{
    return takeFilledReturn([&] {
        return DocumentReturnFill::documentLine(context().db(), context().session(), setup().kind,
                                                {number(), partnerId(), warehouseId()}, lineId);
    });
}

} // namespace lcjxc
