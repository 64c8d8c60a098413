#pragma once

#include "engine/accounts/partnerbalances.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace lcjxc {

class Context;

// How a window below the running accounts opens one: the document windows
// list their partner by id, the partner management windows run the query by
// name. The running-account windows install the opener when the main window
// is set up (setRunningAccountOpener), so that those windows need not include
// them.
struct RunningAccountRequest
{
    enum class Mode {
        PartnerById, // the partner's documents in the order of their sources
        ByName,      // the name written into the field, then "查询(F2)"
    };
    PartnerKind kind = PartnerKind::Supplier;
    Mode mode = Mode::PartnerById;
    qint64 partnerId = 0;
    QString partnerName;
    std::optional<QDate> from;     // the start of the period; unset: the window's default
    bool fromDocument = false;     // opened from a document window
};

using RunningAccountOpener = std::function<void(QWidget *parent, Context &context, const RunningAccountRequest &)>;
void setRunningAccountOpener(RunningAccountOpener opener);

// Checks the right of the partner's side (cggl / xsgl position 3, "您没有权限查看往来帐务！")
// and opens the running account; nothing when no opener is installed.
void openRunningAccount(QWidget *parent, Context &context, const RunningAccountRequest &request);

} // namespace lcjxc
