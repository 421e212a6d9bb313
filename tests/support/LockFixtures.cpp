/*
 * Builds lock documents directly in a scratch database for tests. The constructor inserts the
 * company numbered kCompany. freeLabels hands out label ids the database shows as unlocked, not
 * cancelled and not shipped, skipping the ids earlier calls on the same object returned through a
 * running offset. lock writes a document, one history row per label and the labels' locked flag in
 * a single statement, using quote and list to build its SQL literals.
 */
#include "support/LockFixtures.h"

#include "support/ScratchDatabase.h"

#include <gtest/gtest.h>

#include <sstream>

namespace qe::test {

LockFixtures::LockFixtures(const ScratchDatabase& db) : db_(db) {
    db_.exec(
        R"(insert into quila_fis.empresa (codigo_empresa, razao_social, nome_fantasia, cnpj, sif, cidade, uf)
values (90, 'Frigorífico de Teste Ltda', 'Teste', '99.999.999/0001-99', '9999', 'Cuiabá', 'MT'))");
}

std::vector<long long> LockFixtures::freeLabels(int count) {
    // string_agg yields one comma-separated line, e.g. "12,15,17" for count 3, which the loop
    // below splits; with no matching rows it gives SQL null, read back as an empty string and so
    // no ids.
    std::istringstream in(db_.scalar(R"(select string_agg(id_lote_entrada::text, ',' order by id_lote_entrada)
from (select id_lote_entrada from quila_pcp.lote_entrada
      where coalesce(bloqueado, 0) = 0 and cancelado = 0 and expedido = 0
      order by id_lote_entrada limit )" +
                                     std::to_string(count) + " offset " + std::to_string(used_) + ") x"));
    used_ += count;
    std::vector<long long> ids;
    for (std::string item; std::getline(in, item, ',');) {
        ids.push_back(std::stoll(item));
    }
    // Fewer ids than asked for fails the test, but the shorter list is still returned.
    EXPECT_EQ(int(ids.size()), count);
    return ids;
}

long long LockFixtures::lock(const std::vector<long long>& labels, const DocumentLock& l) {
    // A devolucao lock ties to the lowest existing bulletin id; min() gives null when that table
    // is empty.
    const std::string bo =
        l.devolucao ? "(select min(id_boletim_ocorrencia_dev) from quila_ven.boletim_ocorrencia_dev)"
                    : "null";
    const std::string setor = std::to_string(l.setor);
    const std::string motivo = std::to_string(l.motivo);
    // The three data-modifying CTEs run as one statement, so the document, its history rows and
    // the label flags are written together; h takes the new document key and date from d's
    // returning clause.
    return std::stoll(db_.scalar(
        R"(with d as (insert into quila_pcp.bloqueio_lote_entrada (codigo_empresa, id_setor_industria,
    id_motivo_bloqueio, id_boletim_ocorrencia_dev, numero_documento, observacao, usuario_bloqueio, data_bloqueio)
  values ()" +
        std::to_string(kCompany) + ", " + setor + ", " + motivo + ", " + bo + ", " + quote(l.numero) + ", " +
        quote(l.observacao) + ", 'MARIA.SOUZA', timestamp " + quote(l.data) + R"()
  returning id_bloqueio_lote_entrada, data_bloqueio),
h as (insert into quila_pcp.hist_bloqueio_lote_entrada (id_lote_entrada, id_setor_industria,
    id_motivo_bloqueio, bloqueado, data_operacao, usuario, id_bloqueio_lote_entrada, numero_documento,
    observacao_parecer)
  select l, )" +
        setor + ", " + motivo + ", 1, d.data_bloqueio, 'MARIA.SOUZA', d.id_bloqueio_lote_entrada, " +
        quote(l.numero) + ", " + quote(l.observacao) + " from d, unnest(array[" + list(labels) +
        R"(]::bigint[]) l returning 1),
u as (update quila_pcp.lote_entrada set bloqueado = 1 where id_lote_entrada in ()" +
        list(labels) + R"() returning 1)
select id_bloqueio_lote_entrada from d)"));
}

std::string LockFixtures::list(const std::vector<long long>& ids) {
    std::string text;
    for (long long id : ids) {
        // Commas go only between items: {3, 5} gives "3,5" and an empty list gives "".
        text += (text.empty() ? "" : ",") + std::to_string(id);
    }
    return text;
}

std::string LockFixtures::quote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        // Doubles each single quote, so it's becomes 'it''s'.
        quoted += c == '\'' ? std::string("''") : std::string(1, c);
    }
    return quoted + "'";
}

}  // namespace qe::test
