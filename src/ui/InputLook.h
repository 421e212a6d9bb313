#pragma once

class QWidget;

namespace qe::ui {

// A box takes input on the window colour; one that only shows a value (disabled or read-only) sits on
// the button face. Either way its text keeps the normal colour, so a value shown read-only reads as
// well as one typed.
void paintInput(QWidget* box, bool takesInput);

// Painted by whether the box is enabled.
void paintByState(QWidget* box);

}  // namespace qe::ui
