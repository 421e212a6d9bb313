#pragma once

#include "data/Database.h"
#include "support/ScratchDatabase.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace qe::test {

// One lock document to make; its labels come separately.
struct Lock {
    std::string numero = "DOC-1";
    int setor = 1;   // id_setor_industria (code 10)
    int motivo = 1;  // id_motivo_bloqueio (code 1, a lock reason)
    std::string data = "2026-12-10 08:00:00";
    bool devolucao = false;  // tied to an occurrence bulletin
    std::string observacao = "Temperatura fora do padrão na câmara.";
};

// A private copy of the demo database per test with "Data_Base" adopting a connection to it, and
// lock documents made to measure. The documents go to a company of their own, so a search of that
// company lists exactly the documents a case made.
class DocumentDatabaseTest : public ::testing::Test {
protected:
    static constexpr int kCompany = 90;

    void SetUp() override {
        scratch_ = std::make_unique<ScratchDatabase>();
        conn_ = scratch_->connect();
        db_.adopt(conn_);
        exec(
            "insert into quila_fis.empresa (codigo_empresa, razao_social, nome_fantasia, cnpj, sif, cidade, "
            "uf) "
            "values (90, 'Frigorífico de Teste Ltda', 'Teste', '99.999.999/0001-99', '9999', 'Cuiabá', "
            "'MT')");
    }
    void TearDown() override {
        db_.release();
        PQfinish(conn_);
        scratch_.reset();
    }

    Database& db() { return db_; }
    std::string scalar(const std::string& sql) { return scratch_->scalar(sql); }
    long long number(const std::string& sql) { return std::stoll(scalar(sql)); }
    void exec(const std::string& sql) { scratch_->exec(sql); }

    // Free, live labels not handed out before in this test.
    std::vector<long long> freeLabels(int count) {
        std::istringstream in(scalar(
            "select string_agg(id_lote_entrada::text, ',' order by id_lote_entrada) from (select "
            "id_lote_entrada "
            "from quila_pcp.lote_entrada where coalesce(bloqueado, 0) = 0 and cancelado = 0 and expedido = 0 "
            "order by id_lote_entrada limit " +
            std::to_string(count) + " offset " + std::to_string(used_) + ") x"));
        used_ += count;
        std::vector<long long> ids;
        for (std::string item; std::getline(in, item, ',');) {
            ids.push_back(std::stoll(item));
        }
        EXPECT_EQ(int(ids.size()), count);
        return ids;
    }

    static std::string list(const std::vector<long long>& ids) {
        std::string text;
        for (long long id : ids) {
            text += (text.empty() ? "" : ",") + std::to_string(id);
        }
        return text;
    }

    // Locks the labels under a new open document, as the lock command leaves them; returns its key.
    long long lock(const std::vector<long long>& labels, const Lock& l = {}) {
        const std::string bo =
            l.devolucao ? "(select min(id_boletim_ocorrencia_dev) from quila_ven.boletim_ocorrencia_dev)"
                        : "null";
        return number(
            "with d as (insert into quila_pcp.bloqueio_lote_entrada (codigo_empresa, id_setor_industria, "
            "id_motivo_bloqueio, id_boletim_ocorrencia_dev, numero_documento, observacao, usuario_bloqueio, "
            "data_bloqueio) values (" +
            std::to_string(kCompany) + ", " + std::to_string(l.setor) + ", " + std::to_string(l.motivo) +
            ", " + bo + ", " + quote(l.numero) + ", " + quote(l.observacao) + ", 'MARIA.SOUZA', timestamp '" +
            l.data +
            "') returning id_bloqueio_lote_entrada, data_bloqueio), "
            "h as (insert into quila_pcp.hist_bloqueio_lote_entrada (id_lote_entrada, id_setor_industria, "
            "id_motivo_bloqueio, bloqueado, data_operacao, usuario, id_bloqueio_lote_entrada, "
            "numero_documento, "
            "observacao_parecer) select l, " +
            std::to_string(l.setor) + ", " + std::to_string(l.motivo) +
            ", 1, d.data_bloqueio, 'MARIA.SOUZA', d.id_bloqueio_lote_entrada, " + quote(l.numero) + ", " +
            quote(l.observacao) + " from d, unnest(array[" + list(labels) +
            "]::bigint[]) l returning 1), "
            "u as (update quila_pcp.lote_entrada set bloqueado = 1 where id_lote_entrada in (" +
            list(labels) + ") returning 1) select id_bloqueio_lote_entrada from d");
    }

    static std::string quote(const std::string& text) {
        std::string quoted = "'";
        for (char c : text) {
            quoted += c == '\'' ? std::string("''") : std::string(1, c);
        }
        return quoted + "'";
    }

private:
    std::unique_ptr<ScratchDatabase> scratch_;
    Database db_{QStringLiteral("Data_Base")};
    PGconn* conn_ = nullptr;
    int used_ = 0;
};

}  // namespace qe::test
