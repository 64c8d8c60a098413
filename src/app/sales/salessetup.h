#pragma once

#include "app/documents/partnerdocumentwindow.h"

namespace lcjxc {

// What the customer document windows (the sale and the new lending) share
// on the document window: the customer with its panel caption, the sales
// handlers, the number's caption, the warehouse caption, the remark's
// caption, the pick button's text, the menus' names and the customer menu's
// texts. Each window sets its kind, numbering, names and captions on top.
PartnerDocumentSetup customerDocumentSetup();

} // namespace lcjxc
