#pragma once

namespace qe::ui {

// Dynamic property (bool) of a control that handles the Enter key itself, such as the grid
// component's view: the base screens' Enter rule leaves Enter to it and to its children.
inline constexpr const char* kHandlesEnterProperty = "qeHandlesEnter";

}  // namespace qe::ui
