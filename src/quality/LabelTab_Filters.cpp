/*
 * Wires the label tab's filter panel: the date-range check boxes and their captions, the label box
 * switch, the panel toggles and the two situation groups. Captions act as links through a
 * LinkBehaviour event filter. Check boxes and groups connect through ui::connectGuarded. Date
 * inputs are found by object name from their check box, so the names must follow edt, the box's
 * suffix, then Ini or Fim. Turning a date range on switches the label box off, and switching the
 * label box on turns off the block, production and slaughter ranges. Each handler closes the
 * query, or searches again for the situation groups.
 */
#include "quality/LabelTab.h"

#include "data/Query.h"
#include "data/QuilaRoutines.h"
#include "ui/Guard.h"
#include "ui/MaskedDateEdit.h"
#include "ui/MaskedDateTimeEdit.h"
#include "ui/NumericEdit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QToolButton>

#include <functional>

namespace qe::quality {

namespace {

// Makes a caption behave like a hyperlink: hand cursor and bold underline under the mouse, red
// while pressed, navy after; a release over it clicks.
class LinkBehaviour : public QObject {
public:
    // Parented to the label, so it is deleted with it.
    LinkBehaviour(QLabel* label, std::function<void()> click) : QObject(label), click_(std::move(click)) {
        label->installEventFilter(this);
        setColour(label, Qt::darkBlue);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* label = static_cast<QLabel*>(watched);
        QFont font = label->font();
        switch (event->type()) {
            case QEvent::Enter:
                label->setCursor(Qt::PointingHandCursor);
                font.setBold(true);
                font.setUnderline(true);
                label->setFont(font);
                break;
            case QEvent::Leave:
                label->unsetCursor();
                font.setBold(false);
                // Leaving keeps the underline and drops only the bold, so the caption still reads
                // as a link.
                font.setUnderline(true);
                label->setFont(font);
                break;
            case QEvent::MouseButtonPress:
                setColour(label, Qt::red);
                break;
            case QEvent::MouseButtonRelease:
                // Same navy as the starting colour.
                setColour(label, QColor(0, 0, 128));
                // The release is always consumed, but it clicks only when the pointer is still
                // over the caption; the click runs inside ui::guard.
                if (label->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
                    ui::guard(click_);
                }
                return true;
            default:
                break;
        }
        return false;
    }

private:
    static void setColour(QLabel* label, const QColor& colour) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, colour);
        label->setPalette(palette);
    }

    std::function<void()> click_;
};

// The text of a date-time input that the range switch fills with the server's clock.
bool blankDateTime(const ui::MaskedDateTimeEdit* input) {
    // Besides an empty mask, this exact text of an empty date with zeroed time also counts as
    // blank; it must match the input's mask as it displays.
    return input->isBlank() || input->displayText() == QLatin1String("  /  /     00:00:00");
}

}  // namespace

void LabelTab::connectFilters() {
    for (QCheckBox* check : {ckbDataBloqueio, ckbDataProducao, ckbDataEmbalagem, ckbDataAbate}) {
        ui::connectGuarded(check, &QCheckBox::clicked, this, [this, check] { ckbDataClick(check); });
    }
    const std::pair<QLabel*, QCheckBox*> captions[] = {{lblDataBloqueio, ckbDataBloqueio},
                                                       {lblDataProducao, ckbDataProducao},
                                                       {lblDataEmbalagem, ckbDataEmbalagem},
                                                       {lblDataAbate, ckbDataAbate}};
    for (const auto& [caption, check] : captions) {
        // The binding is copied into the capture because a structured binding cannot be captured
        // by name before C++20.
        new LinkBehaviour(caption, [this, check = check] { lblDataClick(check); });
    }
    new LinkBehaviour(lblMostrarMenosMais, [this] { lblMostrarMenosMaisClick(); });
    new LinkBehaviour(lblMostrarRastreioOrigem, [this] { lblMostrarRastreioOrigemClick(); });
    ui::connectGuarded(ckbEtiqueta, &QCheckBox::clicked, this, [this] { ckbEtiquetaClick(); });
    ui::connectGuarded(ckbxListarSomenteProdSemLinha, &QCheckBox::clicked, this,
                       [this] { ckbxListarSomenteProdSemLinhaClick(); });
    ui::connectGuarded(RdG_Situacao, &QButtonGroup::idClicked, this, [this] { RdG_SituacaoClick(); });
    ui::connectGuarded(RdG_SituacaoEtiquetas, &QButtonGroup::idClicked, this,
                       [this] { RdG_SituacaoEtiquetasClick(); });
}

QWidget* LabelTab::dateStart(QCheckBox* check) const {
    // mid(3) drops the three-letter "ckb" prefix: ckbDataBloqueio gives edtDataBloqueioIni. A name
    // with no match gives null.
    return findChild<QWidget*>(QStringLiteral("edt") + check->objectName().mid(3) + QStringLiteral("Ini"));
}

QWidget* LabelTab::dateEnd(QCheckBox* check) const {
    return findChild<QWidget*>(QStringLiteral("edt") + check->objectName().mid(3) + QStringLiteral("Fim"));
}

void LabelTab::paintDateInputs() {
    for (QWidget* input :
         {static_cast<QWidget*>(edtDataBloqueioIni), static_cast<QWidget*>(edtDataBloqueioFim),
          static_cast<QWidget*>(edtDataProducaoIni), static_cast<QWidget*>(edtDataProducaoFim),
          static_cast<QWidget*>(edtDataEmbalagemIni), static_cast<QWidget*>(edtDataEmbalagemFim),
          static_cast<QWidget*>(edtDataAbateIni), static_cast<QWidget*>(edtDataAbateFim)}) {
        paintByState(input);
    }
}

void LabelTab::switchOff(QCheckBox* check) {
    if (!check->isChecked()) {
        return;
    }
    // setChecked does not emit clicked, so the matching handler is called by hand.
    check->setChecked(false);
    if (check == ckbEtiqueta) {
        ckbEtiquetaClick();
    } else {
        ckbDataClick(check);
    }
}

void LabelTab::setDateRangeEnabled(QCheckBox* check, bool on) {
    for (QWidget* input : {dateStart(check), dateEnd(check)}) {
        // Assumes every date input is a QLineEdit; inputs are cleared both when turned on and when
        // turned off.
        static_cast<QLineEdit*>(input)->clear();
        input->setEnabled(on);
    }
}

void LabelTab::prefillDateRanges() {
    // Only the empty inputs of the ranges that are on take the server's clock.
    const QDateTime now = DataHoraServidor();
    // Block and production are plain date inputs; packing is a date-time and is handled below,
    // while the slaughter range is never prefilled.
    for (QCheckBox* check : {ckbDataBloqueio, ckbDataProducao}) {
        if (!check->isChecked()) {
            continue;
        }
        for (QWidget* input : {dateStart(check), dateEnd(check)}) {
            auto* date = static_cast<ui::MaskedDateEdit*>(input);
            if (date->isBlank()) {
                date->setDate(now.date());
            }
        }
    }
    if (ckbDataEmbalagem->isChecked()) {
        for (ui::MaskedDateTimeEdit* input : {edtDataEmbalagemIni, edtDataEmbalagemFim}) {
            if (blankDateTime(input)) {
                input->setDateTime(now);
            }
        }
    }
}

void LabelTab::ckbDataClick(QCheckBox* sender) {
    // Any change to a range invalidates the shown result.
    Q_LoteEntrada->close();
    if (sender->isChecked()) {
        setDateRangeEnabled(sender, true);
        // Turning a range on always runs the label box handler, which leaves the label box empty
        // and disabled.
        if (ckbEtiqueta->isChecked()) {
            ckbEtiqueta->setChecked(false);
        }
        ckbEtiquetaClick();
        focusWhenPossible(dateStart(sender));
        // Prefill comes after enabling, since enabling clears the inputs.
        prefillDateRanges();
    } else {
        setDateRangeEnabled(sender, false);
    }
    paintDateInputs();
}

void LabelTab::lblDataClick(QCheckBox* target) {
    // The caption flips the box and runs its handler, because setChecked does not emit clicked.
    target->setChecked(!target->isChecked());
    ckbDataClick(target);
}

void LabelTab::ckbEtiquetaClick() {
    if (ckbEtiqueta->isChecked()) {
        // Each range is switched off and run through its handler, so its inputs are cleared and
        // disabled.
        for (QCheckBox* check : {ckbDataBloqueio, ckbDataProducao, ckbDataAbate}) {
            check->setChecked(false);
            ckbDataClick(check);
        }
        edtEtiqueta->clear();
        edtEtiqueta->setEnabled(true);
        ckbEtiqueta->setFocus();
    } else {
        edtEtiqueta->clear();
        edtEtiqueta->setEnabled(false);
    }
    paintByState(edtEtiqueta);
}

void LabelTab::ckbxListarSomenteProdSemLinhaClick() {
    const bool lineFilter = !ckbxListarSomenteProdSemLinha->isChecked();
    edtLinhaProd->setEnabled(lineFilter);
    btnLinhaProd->setEnabled(lineFilter);
    lblLinhaProd->setEnabled(lineFilter);
    // Listing only products without a line turns the line filter off and zeroes it.
    if (!lineFilter) {
        edtLinhaProd->setValue(0);
        lblLinhaProd->setText(QStringLiteral("<Todas>"));
    }
}

void LabelTab::lblMostrarMenosMaisClick() {
    // The caption text is the toggle's only state; the height is fixed again on every click.
    const bool show = lblMostrarMenosMais->text() != QLatin1String("Mostar Menos");
    pnlFiltros2->setFixedHeight(168);
    pnlFiltros2->setVisible(show);
    lblMostrarMenosMais->setText(show ? QStringLiteral("Mostar Menos") : QStringLiteral("Mostar Mais"));
}

void LabelTab::lblMostrarRastreioOrigemClick() {
    // Like the other toggle, the caption text alone tells whether the panel is shown.
    const bool show = lblMostrarRastreioOrigem->text() != QLatin1String("Ocultar Rastreio Origem");
    pnlFiltrosRastreioOrigem->setFixedHeight(121);
    pnlFiltrosRastreioOrigem->setVisible(show);
    lblMostrarRastreioOrigem->setText(show ? QStringLiteral("Ocultar Rastreio Origem")
                                           : QStringLiteral("Mostrar Rastreio Origem"));
}

void LabelTab::RdG_SituacaoClick() {
    // Changing the situation searches again at once, but only when company and warehouse are
    // given.
    AtualizarConsultaEtiquetas();
}

void LabelTab::RdG_SituacaoEtiquetasClick() {
    AtualizarConsultaEtiquetas();
}

}  // namespace qe::quality
