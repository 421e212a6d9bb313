#pragma once

#include "dialogs/forms/TF_Single_Form5.h"

namespace qe::quality {

// The quality-control screen that the module's entry point opens; it opens maximised.
class TF_BloqueioProducao : public qe::dialogs::TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_BloqueioProducao(QWidget* parent = nullptr);
};

}  // namespace qe::quality
