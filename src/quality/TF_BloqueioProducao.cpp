#include "quality/TF_BloqueioProducao.h"

namespace qe::quality {

TF_BloqueioProducao::TF_BloqueioProducao(QWidget* parent) : TF_Single_Form5(parent) {
    setObjectName(QStringLiteral("TF_BloqueioProducao"));
    setWindowTitle(QStringLiteral("Controle de Qualidade"));
    setWindowState(windowState() | Qt::WindowMaximized);
}

}  // namespace qe::quality
