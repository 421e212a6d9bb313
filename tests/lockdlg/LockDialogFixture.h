/*
 * Gives lock dialog tests a fresh scratch database per test, a Database named "Data_Base" over its
 * own connection, and the search dialog registered as the shared instance. It also supplies
 * scripted message boxes and a modal driver. SetUp builds these in dependency order, while
 * TearDown unregisters the search dialog before destroying it and then releases the database,
 * connection and scratch copy in reverse.
 */
#pragma once

#include "data/Database.h"
#include "dialogs/search/TF_PesquisaGlobal5.h"
#include "support/PgConnection.h"
#include "support/ScratchDatabase.h"
#include "support/ui/ModalDriver.h"
#include "support/ui/ScriptedMessages.h"
#include "ui/Guard.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace qe::test {

// What DBSync leaves behind, over a private copy of the demo database: "Data_Base" on its own
// connection, the shared search dialog, scripted message boxes and a modal driver.
class LockDialogFixture : public ::testing::Test {
protected:
    void SetUp() override {
        scratch_ = std::make_unique<ScratchDatabase>();
        conn_ = std::make_unique<PgConnection>(scratch_->conninfo());
        database_ = std::make_unique<Database>(QStringLiteral("Data_Base"));
        database_->adopt(conn_->handle());
        search_ = std::make_unique<TF_PesquisaGlobal5>(*database_);
        TF_PesquisaGlobal5::setInstance(search_.get());
        // Errors are collected rather than shown and are checked last in TearDown.
        ui::installErrorHandler([this](const std::exception& e) { failures_.push_back(e.what()); });
    }

    void TearDown() override {
        ui::resetErrorHandler();
        // The shared instance is cleared first so it never points at a destroyed dialog.
        TF_PesquisaGlobal5::setInstance(nullptr);
        search_.reset();
        database_.reset();
        conn_.reset();
        scratch_.reset();
        EXPECT_TRUE(failures_.empty()) << failures_.front();
    }

    std::string scalar(const std::string& sql) const { return scratch_->scalar(sql); }
    // std::stoll throws if the scalar text does not start with a number.
    long long number(const std::string& sql) const { return std::stoll(scratch_->scalar(sql)); }

    std::unique_ptr<ScratchDatabase> scratch_;
    std::unique_ptr<PgConnection> conn_;
    std::unique_ptr<Database> database_;
    std::unique_ptr<TF_PesquisaGlobal5> search_;
    ScriptedMessages messages_;
    ModalDriver driver_;
    std::vector<std::string> failures_;
};

}  // namespace qe::test
