#pragma once

#include "storeddocuments.h"

namespace lcjxc::test {

// The documents the document search tests find, on StoredDocuments' master
// data (every one in March 2024 unless said):
//   CJ240301010001  汇林, W1, 100 / 60, A 10 @ 5 and B 5 @ 10, external "50%1"
//   CJ240302010001  汇林, W1, 5 / 5, A 1 @ 5, external "5012", handler 李四
//   CJ240401010001  April, 汇林, W2, 10 / 10, B 1 @ 10, external "cj240399"
//   CT240303010001  汇林, W1, −120 / −120, A 24 @ 5
//   XS240305010001  王五, W1, 200 / 150, A 10 @ 20 (190 after discount),
//                   external "Cj2403-B", remark "老客户"
//   XS240305010002  a held point-of-sale sale (no customer, nothing received,
//                   remark "gd"), A 1 @ 20
//   XS240306010001  王五, W2, 50 / 50, B 5 @ 10, external "C-77"
//   XT240306010001  王五, W1, −50 / −50, B 5 @ 10
//   GF240307010001  汇林, 30 "现金";  KF240308010001 王五, 100 "现金"
//   DB240309010001  W1 → W2, A 2;  BS240310010001 W1, A 1 @ 5;
//   BY240311010001  W2, B 2 @ 10
struct DocumentSearchFixture : StoredDocuments
{
    static DocumentSearchFixture write(Database &db);
};

} // namespace lcjxc::test
