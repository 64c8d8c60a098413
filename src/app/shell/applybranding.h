#pragma once

namespace lcjxc {

class TForm1;
struct Branding;

// Puts a branding in force on the main window: the application title and
// the caption's title part (also when the caption is written again later,
// e.g. with the company name after the login), the maker pane RzStatusPane3,
// the help pane RzStatusPane2, and the help menu's maker entries when the menu
// is already installed. Does nothing when the branding is not in force.
void applyBranding(TForm1 &window, const Branding &branding);

} // namespace lcjxc
