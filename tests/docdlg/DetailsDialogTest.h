#pragma once

#include "DocumentDatabaseTest.h"

#include "dialogs/search/TF_PesquisaGlobal5.h"
#include "support/ui/ModalDriver.h"
#include "support/ui/ScriptedMessages.h"
#include "ui/Guard.h"

#include <memory>
#include <string>
#include <vector>

namespace qe::test {

// A details dialog's test: the search dialog installed, every message box scripted and every
// failure that reaches the error handler recorded (a test fails on any).
class DetailsDialogTest : public DocumentDatabaseTest {
protected:
    void SetUp() override {
        DocumentDatabaseTest::SetUp();
        search_ = std::make_unique<TF_PesquisaGlobal5>(db());
        TF_PesquisaGlobal5::setInstance(search_.get());
        ui::installErrorHandler([this](const std::exception& e) { failures_.push_back(e.what()); });
    }
    void TearDown() override {
        ui::resetErrorHandler();
        TF_PesquisaGlobal5::setInstance(nullptr);
        search_.reset();
        messages_.verify();
        EXPECT_TRUE(failures_.empty()) << failures_.front();
        DocumentDatabaseTest::TearDown();
    }

    // Every row a release writes to the document, the history and the flags, as one text to
    // compare before and after.
    std::string snapshot(long long document) {
        return scalar(
            "select concat_ws('|', (select row(b.*)::text from quila_pcp.bloqueio_lote_entrada b "
            "where b.id_bloqueio_lote_entrada = " +
            std::to_string(document) +
            "), (select count(*) from quila_pcp.hist_bloqueio_lote_entrada), "
            "(select string_agg(id_lote_entrada || ':' || bloqueado, ',' order by id_lote_entrada) "
            "from quila_pcp.lote_entrada where bloqueado = 1))");
    }

    std::unique_ptr<TF_PesquisaGlobal5> search_;
    ModalDriver driver_;
    ScriptedMessages messages_;
    std::vector<std::string> failures_;
};

}  // namespace qe::test
