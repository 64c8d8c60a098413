#pragma once

namespace lcjxc {

// Makes the program speak Chinese whatever the machine's locale: Qt's own
// texts (the buttons of message boxes, the file and page set-up dialogs)
// come from Qt's Chinese translations, and dates, times and numbers are
// written in the Chinese locale wherever no fixed format is given. Run once
// at start, after the application object is made; the program and the
// tests share it. Returns whether Qt's translations were found (without
// them Qt's own texts stay English, and everything else works).
bool setUpChineseLanguage();

} // namespace lcjxc
