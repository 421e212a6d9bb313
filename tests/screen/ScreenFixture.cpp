/*
 * Gives each screen test a fresh scratch database, scripted message boxes and an error handler
 * that collects exception texts into failures_. openScreen builds the connection, the adopted
 * Database, the shared search dialog and the screen, in that order. TearDown releases them in
 * reverse order and then checks that every scripted message was used and no failure is left. The
 * helpers act as a user would, and shownLabels and idsOf turn the screen's query and an
 * independent statement into id sets that tests compare.
 */
#include "ScreenFixture.h"

#include "data/Query.h"
#include "support/ui/SearchWait.h"
#include "ui/Guard.h"
#include "ui/NumericEdit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>

#include <sstream>

namespace qe::test {

void ScreenFixture::SetUp() {
    scratch_ = std::make_unique<ScratchDatabase>();
    ui::installErrorHandler([this](const std::exception& e) { failures_ << QString::fromUtf8(e.what()); });
    messages_ = std::make_unique<ScriptedMessages>();
}

void ScreenFixture::TearDown() {
    screen_.reset();
    // The shared search instance is cleared before its object is destroyed.
    TF_PesquisaGlobal5::setInstance(nullptr);
    search_.reset();
    if (db_) {
        db_->release();
        db_.reset();
    }
    conn_.reset();
    messages_->verify();
    messages_.reset();
    ui::resetErrorHandler();
    EXPECT_TRUE(failures_.isEmpty()) << failures_.join(QStringLiteral("; ")).toStdString();
    scratch_.reset();
}

void ScreenFixture::openScreen(int sessionCompany) {
    conn_ = std::make_unique<PgConnection>(scratch_->conninfo());
    // The session company is set on the raw connection before Database adopts its handle.
    conn_->exec("select quila.pkg_quila_set_empresa($1)", {std::to_string(sessionCompany)});
    db_ = std::make_unique<Database>(QStringLiteral("Data_Base"));
    db_->adopt(conn_->handle());
    search_ = std::make_unique<TF_PesquisaGlobal5>(*db_);
    TF_PesquisaGlobal5::setInstance(search_.get());
    screen_ = std::make_unique<quality::TF_BloqueioProducao>();
    screen_->show();
}

void ScreenFixture::type(QWidget* input, const QString& text) {
    auto* edit = qobject_cast<QLineEdit*>(input);
    ASSERT_NE(edit, nullptr);
    // Clearing first makes the typed text replace the old value instead of appending to it.
    edit->clear();
    QTest::keyClicks(edit, text);
    leave(edit);
}

void ScreenFixture::leave(QWidget* input) {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(input, &out);
    // Leaving a box may run a search (a label code, a document number).
    waitForSearches(input->window());
}

void ScreenFixture::pressF3(QWidget* input) {
    QTest::keyClick(input, Qt::Key_F3);
}

std::set<qint64> ScreenFixture::shownLabels() const {
    std::set<qint64> ids;
    Query& q = *control<Query>("Q_LoteEntrada");
    // An inactive query yields an empty set rather than reading fields.
    if (!q.active()) {
        return ids;
    }
    const int c = q.fieldIndex(QStringLiteral("ID_LOTE_ENTRADA"));
    for (int r = 0; r < q.recordCount(); ++r) {
        ids.insert(q.value(r, c).toInt64());
    }
    return ids;
}

std::set<qint64> ScreenFixture::idsOf(const std::string& sql) const {
    std::set<qint64> ids;
    // string_agg joins the ids with commas. coalesce turns the null of no rows into '', for which
    // getline yields no item, so the set stays empty. Rows 5 and 9 give "5,9" and so {5, 9}.
    std::istringstream in(
        scratch_->scalar("select coalesce(string_agg(x.c::text, ','), '') from (" + sql + ") x(c)"));
    for (std::string item; std::getline(in, item, ',');) {
        ids.insert(std::stoll(item));
    }
    return ids;
}

void ScreenFixture::waitForSearch() const {
    waitForSearches(screen_.get());
}

void ScreenFixture::chooseWarehouse101() {
    type(control<ui::NumericEdit>("edtEmpresa"), QStringLiteral("1"));
    type(control<ui::NumericEdit>("edtAlmoxarifado"), QStringLiteral("101"));
}

}  // namespace qe::test
