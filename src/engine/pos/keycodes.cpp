/*
 * Translates between Qt key presses and the stored Windows virtual-key codes, in both directions.
 * Digits, letters and F1 to F12 are worked out by arithmetic on their contiguous ranges, and every
 * other key goes through the Pairs table, scanned in order. fromQt prefers a keypad row when the
 * press carries Qt::KeypadModifier. toQt returns the first row that has a code, so the order of
 * Pairs decides which key a shared code comes back as.
 */
#include "keycodes.h"

namespace lcjxc::KeyCodes {

namespace {

struct Pair
{
    int code;
    Qt::Key key;
    bool keypad; // the keypad's own key (Qt::KeypadModifier)
};

// Keys whose code is not their character. Where one code has several keys,
// the first is the one toQt() gives.
constexpr Pair Pairs[] = {
    {8, Qt::Key_Backspace, false},  {9, Qt::Key_Tab, false},          {9, Qt::Key_Backtab, false},
    {13, Qt::Key_Return, false},    {13, Qt::Key_Enter, false},       {16, Qt::Key_Shift, false},
    {17, Qt::Key_Control, false},   {18, Qt::Key_Alt, false},         {19, Qt::Key_Pause, false},
    {20, Qt::Key_CapsLock, false},  {27, Qt::Key_Escape, false},      {32, Qt::Key_Space, false},
    {33, Qt::Key_PageUp, false},    {34, Qt::Key_PageDown, false},    {35, Qt::Key_End, false},
    {36, Qt::Key_Home, false},      {37, Qt::Key_Left, false},        {38, Qt::Key_Up, false},
    {39, Qt::Key_Right, false},     {40, Qt::Key_Down, false},        {45, Qt::Key_Insert, false},
    {46, Qt::Key_Delete, false},    {91, Qt::Key_Meta, false},        {93, Qt::Key_Menu, false},
    {106, Qt::Key_Asterisk, true},  {107, Qt::Key_Plus, true},        {109, Qt::Key_Minus, true},
    {110, Qt::Key_Period, true},    {111, Qt::Key_Slash, true},       {144, Qt::Key_NumLock, false},
    {145, Qt::Key_ScrollLock, false},
    {186, Qt::Key_Semicolon, false}, {186, Qt::Key_Colon, false},     {187, Qt::Key_Equal, false},
    {187, Qt::Key_Plus, false},     {188, Qt::Key_Comma, false},      {188, Qt::Key_Less, false},
    {189, Qt::Key_Minus, false},    {189, Qt::Key_Underscore, false}, {190, Qt::Key_Period, false},
    {190, Qt::Key_Greater, false},  {191, Qt::Key_Slash, false},      {191, Qt::Key_Question, false},
    {192, Qt::Key_QuoteLeft, false}, {192, Qt::Key_AsciiTilde, false}, {219, Qt::Key_BracketLeft, false},
    {219, Qt::Key_BraceLeft, false}, {220, Qt::Key_Backslash, false}, {220, Qt::Key_Bar, false},
    {221, Qt::Key_BracketRight, false}, {221, Qt::Key_BraceRight, false}, {222, Qt::Key_Apostrophe, false},
    {222, Qt::Key_QuoteDbl, false},
    // Shifted digits of the main block.
    {48, Qt::Key_ParenRight, false}, {49, Qt::Key_Exclam, false},     {50, Qt::Key_At, false},
    {51, Qt::Key_NumberSign, false}, {52, Qt::Key_Dollar, false},     {53, Qt::Key_Percent, false},
    {54, Qt::Key_AsciiCircum, false}, {55, Qt::Key_Ampersand, false}, {56, Qt::Key_Asterisk, false},
    {57, Qt::Key_ParenLeft, false},
    // The keypad's Insert and Delete keep the codes of the others.
    {45, Qt::Key_Insert, true},     {46, Qt::Key_Delete, true},       {92, Qt::Key_Super_R, false},
    {91, Qt::Key_Super_L, false},
};

} // namespace

int fromQt(int key, Qt::KeyboardModifiers modifiers)
{
    const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
    // Keypad digits lie 48 above the main ones: keypad 7 gives 96 + 7 = 103, while the main 7
    // gives 48 + 7 = 55.
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return keypad ? 96 + (key - Qt::Key_0) : 48 + (key - Qt::Key_0);
    // Letters ignore the modifiers, so Shift+A and A both give 65.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return 65 + (key - Qt::Key_A);
    // F5 gives 112 + (F5 - F1) = 112 + 4 = 116.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return 112 + (key - Qt::Key_F1);
    // A keypad key of its own first; the others have one code wherever they lie.
    for (const Pair &p : Pairs) {
        // This loop matches only when both the row and the press are keypad ones.
        if (p.key == key && p.keypad && keypad)
            return p.code;
    }
    // Here the press's keypad flag no longer matters. Key_Asterisk from the keypad gives 106, but
    // from the main block only this loop matches it, giving 56. Key_Plus without the modifier
    // gives 187.
    for (const Pair &p : Pairs) {
        if (p.key == key && !p.keypad)
            return p.code;
    }
    // Reached for keys outside the ranges above that have no row in Pairs.
    return 0;
}

QKeyCombination toQt(int code)
{
    if (code >= 48 && code <= 57)
        return QKeyCombination(Qt::Key(Qt::Key_0 + (code - 48)));
    // Codes 96 to 105 come back with Qt::KeypadModifier, so a keypad digit and a main digit stay
    // apart after a round trip.
    if (code >= 96 && code <= 105)
        return QKeyCombination(Qt::KeypadModifier, Qt::Key(Qt::Key_0 + (code - 96)));
    if (code >= 65 && code <= 90)
        return QKeyCombination(Qt::Key(Qt::Key_A + (code - 65)));
    if (code >= 112 && code <= 123)
        return QKeyCombination(Qt::Key(Qt::Key_F1 + (code - 112)));
    // The first matching row wins. 13 gives Key_Return rather than Key_Enter, 45 gives the main
    // Insert rather than the keypad one, and 91 gives Key_Meta rather than Key_Super_L.
    for (const Pair &p : Pairs) {
        if (p.code == code)
            return p.keypad ? QKeyCombination(Qt::KeypadModifier, p.key) : QKeyCombination(p.key);
    }
    // Reached for codes in no range and no row, such as 0 or 124.
    return QKeyCombination(Qt::Key_unknown);
}

} // namespace lcjxc::KeyCodes
