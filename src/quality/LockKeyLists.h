#pragma once

namespace qe::quality {

// Key lists of the lock dialog's server call.
inline constexpr int kChaveEtiquetas = 1;
inline constexpr int kChaveDocumentos = 9;
// The current history entry each marked label showed: the server's label unlock refuses a label whose
// entry is no longer that one.
inline constexpr int kChaveHistoricos = 11;

}  // namespace qe::quality
