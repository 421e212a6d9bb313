#pragma once

#include "data/Database.h"
#include "dialogs/search/TF_PesquisaGlobal5.h"
#include "quality/LabelTab.h"
#include "quality/TF_BloqueioProducao.h"
#include "support/PgConnection.h"
#include "support/ScratchDatabase.h"
#include "support/ui/ScriptedMessages.h"

#include <QList>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

class QWidget;

namespace qe::test {

// The quality-control screen as the host opens it: "Data_Base" adopting a private copy of the demo
// database with the session's company set, the shared search dialog, scripted message boxes.
class ScreenFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new screen, shown (its show handler runs) for the session's company.
    void openScreen(int sessionCompany = 1);

    // The screen's one control of that type and objectName (a test fails when there is none or more).
    template <typename T>
    T* control(const char* name) const {
        const QList<T*> found = screen_->findChildren<T*>(QString::fromLatin1(name));
        EXPECT_EQ(found.size(), 1) << name;
        return found.value(0);
    }
    quality::LabelTab& labelTab() const { return *control<quality::LabelTab>("TbS_Etiquetas"); }

    // As a user: types into an input (replacing its text) and leaves it.
    void type(QWidget* input, const QString& text);
    static void leave(QWidget* input);
    static void pressF3(QWidget* input);

    // The labels of the current result, by key.
    std::set<qint64> shownLabels() const;
    // The first column of every row of an independent statement.
    std::set<qint64> idsOf(const std::string& sql) const;
    qint64 number(const std::string& sql) const { return std::stoll(scratch_->scalar(sql)); }
    ScratchDatabase& scratch() { return *scratch_; }

    // Waits until the screen's search has its rows (or was stopped).
    void waitForSearch() const;

    // Company 1, warehouse 101: the filters every label search needs.
    void chooseWarehouse101();

    std::unique_ptr<ScratchDatabase> scratch_;
    std::unique_ptr<PgConnection> conn_;
    std::unique_ptr<Database> db_;
    std::unique_ptr<TF_PesquisaGlobal5> search_;
    std::unique_ptr<ScriptedMessages> messages_;
    std::unique_ptr<quality::TF_BloqueioProducao> screen_;
    QStringList failures_;
};

}  // namespace qe::test
