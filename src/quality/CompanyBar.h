#pragma once

#include <QWidget>

class QLabel;
class QToolButton;

namespace qe::ui {
class NumericEdit;
}

namespace qe::quality {

// The company every tab of the quality-control screen searches: its code box, search button and
// name ("pnlEmpresa").
class CompanyBar : public QWidget {
    Q_OBJECT
public:
    explicit CompanyBar(QWidget* parent = nullptr);
    ~CompanyBar() override;

    qint64 value() const;
    void setValue(qint64 code);
    void clear();
    // Gives the code box the focus, as a refusal that names the company does.
    void focusCode();

    void btnEmpresaClick();
    void edtEmpresaExit();

private:
    ui::NumericEdit* edtEmpresa = nullptr;
    QToolButton* btnEmpresa = nullptr;
    QLabel* lblEmpresa = nullptr;
};

}  // namespace qe::quality
