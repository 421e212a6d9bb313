#pragma once

#include "ScreenFixture.h"

#include "data/Query.h"
#include "support/LockFixtures.h"
#include "ui/NumericEdit.h"

#include <QTabWidget>

#include <memory>
#include <string>
#include <vector>

namespace qe::test {

// The screen of tests/screen with lock documents made to measure, all of one company of their own,
// so a search of that company lists exactly the documents a case made.
class DocumentTabFixture : public ScreenFixture {
protected:
    static constexpr int kCompany = LockFixtures::kCompany;

    using Lock = DocumentLock;

    void SetUp() override {
        ScreenFixture::SetUp();
        locks_ = std::make_unique<LockFixtures>(scratch());
    }

    // The screen shown for the session's company, the test company typed, the documents tab active
    // (which searches at once).
    void openDocumentsTab(int sessionCompany = 1) {
        openScreen(sessionCompany);
        type(control<ui::NumericEdit>("edtEmpresa"), QString::number(kCompany));
        control<QTabWidget>("PgC_ControleQualidade")
            ->setCurrentWidget(control<QWidget>("TbS_DocumentosBloqueados"));
        waitForSearch();
    }

    std::vector<long long> freeLabels(int count) { return locks_->freeLabels(count); }
    long long lock(const std::vector<long long>& labels, const Lock& l = {}) {
        return locks_->lock(labels, l);
    }
    static std::string list(const std::vector<long long>& ids) { return LockFixtures::list(ids); }

    // The documents listed, by key, in the order shown.
    std::vector<qint64> listed() const {
        std::vector<qint64> ids;
        Query& q = *control<Query>("Qr_Bloqueio_Lote_Entrada");
        if (!q.active()) {
            return ids;
        }
        const int c = q.fieldIndex(QStringLiteral("ID_BLOQUEIO_LOTE_ENTRADA"));
        for (int r = 0; r < q.recordCount(); ++r) {
            ids.push_back(q.value(r, c).toInt64());
        }
        return ids;
    }

private:
    std::unique_ptr<LockFixtures> locks_;
};

}  // namespace qe::test
