// The character a key press types, as the system's keyboard gives it to an edit:
// backspace as 8, Ctrl with a letter as its control code (Ctrl+C is 3), a printable
// character as its 8-bit code; 0 for a key that types nothing (Enter, Tab, Escape,
// arrows, Alt combinations).
#pragma once

class QKeyEvent;

char TypedCharacter(const QKeyEvent& event);
bool IsEnterKey(const QKeyEvent& event);
