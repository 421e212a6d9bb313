#pragma once

class QWidget;

namespace qe::dialogs {

// The accounting inconsistency flow, which the error dialog runs when the server signals
// inconsistencies ("CTB_ONLINE") instead of an error. Its statements run on "Data_Base".
class AccountingInconsistencyFlow {
public:
    // Step 1: the server records the session's inconsistencies for the report. Throws on failure.
    static void record();
    // Steps 2 to 4: lists the recorded inconsistencies on their screen, shown modally when there are
    // any; then, whatever happened, releases the screen and clears the inconsistencies on the
    // server (one statement, whole or nothing). Throws the failure of the clean-up when it failed,
    // else that of the listing.
    static void showAndClear(QWidget* parent);
    // The clean-up of step 4 alone.
    static void clear();
};

}  // namespace qe::dialogs
