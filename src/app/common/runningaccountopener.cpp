/*
 * Holds one installed running-account opener and calls it only after the partner side's right is
 * granted.
 */
#include "runningaccountopener.h"

#include "app/common/rightscheck.h"

namespace lcjxc {

namespace {

RunningAccountOpener &installed()
{
    static RunningAccountOpener opener;
    return opener;
}

} // namespace

void setRunningAccountOpener(RunningAccountOpener opener) { installed() = std::move(opener); }

void openRunningAccount(QWidget *parent, Context &context, const RunningAccountRequest &request)
{
    // Suppliers need cggl_wlzw and any other kind xsgl_wlzw; a refusal stops here.
    if (!ensureRight(parent, context, request.kind == PartnerKind::Supplier ? Rights::cggl_wlzw : Rights::xsgl_wlzw))
        return;
    // An empty opener is skipped silently.
    if (installed())
        installed()(parent, context, request);
}

} // namespace lcjxc
