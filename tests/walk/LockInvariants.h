/*
 * Checks the lock state of a database only over what changed since a point. kLockInvariants is one
 * SQL statement with three placeholders. LockRules reads the highest history key, the highest
 * document key and the server time when it is built, then fills them in. The statement looks only
 * at labels with history entries past the history mark, and at documents past the document mark,
 * released at or after the time mark, or referenced by a new entry, so older data never counts.
 * Build LockRules before the changes it must judge.
 */
#pragma once

#include "support/ScratchDatabase.h"

#include <QString>
#include <QStringList>

#include <string>

namespace qe::walk {

// One statement: what the lock state must never show, over the labels and lock documents that a
// walk changed (history entries past key %1, documents past key %2 or released from time %3 on).
// Answers "" when all holds, else "<count> <what>" per broken rule, separated by "; ".
constexpr const char* kLockInvariants = R"(
WITH marca AS (SELECT CAST(%1 AS bigint) AS hist, CAST(%2 AS bigint) AS doc,
                      CAST('%3' AS timestamp(0) without time zone) AS inicio),
tocadas AS (SELECT DISTINCT h.id_lote_entrada
              FROM quila_pcp.hist_bloqueio_lote_entrada h, marca m
             WHERE h.id_hist_bloqueio_lote_entrada > m.hist),
hist AS (SELECT h.* FROM quila_pcp.hist_bloqueio_lote_entrada h JOIN tocadas USING (id_lote_entrada)),
ultima AS (SELECT DISTINCT ON (id_lote_entrada) *
             FROM hist ORDER BY id_lote_entrada, data_operacao DESC, id_hist_bloqueio_lote_entrada DESC),
docs AS (SELECT b.* FROM quila_pcp.bloqueio_lote_entrada b, marca m
          WHERE b.id_bloqueio_lote_entrada > m.doc
             OR b.data_desbloqueio >= m.inicio
             OR b.id_bloqueio_lote_entrada IN (SELECT h.id_bloqueio_lote_entrada
                                                 FROM quila_pcp.hist_bloqueio_lote_entrada h
                                                WHERE h.id_hist_bloqueio_lote_entrada > m.hist)),
ordem AS (SELECT h.*, lag(h.bloqueado) OVER w AS antes, lag(h.data_operacao) OVER k AS hora_antes
            FROM hist h
          WINDOW w AS (PARTITION BY h.id_lote_entrada ORDER BY h.data_operacao, h.id_hist_bloqueio_lote_entrada),
                 k AS (PARTITION BY h.id_lote_entrada ORDER BY h.id_hist_bloqueio_lote_entrada)),
regras (n, regra) AS (
    SELECT count(*), 'labels whose lock flag disagrees with their latest history entry'
      FROM quila_pcp.lote_entrada le JOIN tocadas USING (id_lote_entrada) LEFT JOIN ultima u USING (id_lote_entrada)
     WHERE le.bloqueado <> coalesce(u.bloqueado, 0)
    UNION ALL
    SELECT count(*), 'labels whose current history entry is not their latest'
      FROM quila_pcp.lote_entrada le JOIN tocadas USING (id_lote_entrada) LEFT JOIN ultima u USING (id_lote_entrada)
     WHERE le.id_hist_bloqueio_atual IS DISTINCT FROM u.id_hist_bloqueio_lote_entrada
    UNION ALL
    SELECT count(*), 'new history entries timed before an entry of a lower key'
      FROM ordem o, marca m WHERE o.id_hist_bloqueio_lote_entrada > m.hist AND o.data_operacao < o.hora_antes
    UNION ALL
    SELECT count(*), 'new history entries repeating the flag of the entry before (lock on lock, unlock on unlock)'
      FROM ordem o, marca m WHERE o.id_hist_bloqueio_lote_entrada > m.hist AND o.bloqueado = o.antes
    UNION ALL
    SELECT count(*), 'lock documents without a lock entry'
      FROM docs d
     WHERE NOT EXISTS (SELECT 1 FROM quila_pcp.hist_bloqueio_lote_entrada h
                        WHERE h.id_bloqueio_lote_entrada = d.id_bloqueio_lote_entrada AND h.bloqueado = 1)
    UNION ALL
    SELECT count(*), 'open lock documents that hold no label'
      FROM docs d
     WHERE d.data_desbloqueio IS NULL
       AND NOT EXISTS (SELECT 1 FROM quila_pcp.lote_entrada le
                         JOIN quila_pcp.hist_bloqueio_lote_entrada h
                           ON h.id_hist_bloqueio_lote_entrada = le.id_hist_bloqueio_atual
                        WHERE h.id_bloqueio_lote_entrada = d.id_bloqueio_lote_entrada AND h.bloqueado = 1)
    UNION ALL
    SELECT count(*), 'labels still held by a production lock document that was released'
      FROM ultima u JOIN quila_pcp.bloqueio_lote_entrada b USING (id_bloqueio_lote_entrada)
     WHERE u.bloqueado = 1 AND b.data_desbloqueio IS NOT NULL AND b.id_boletim_ocorrencia_dev IS NULL
    UNION ALL
    SELECT count(*), 'released lock documents without their release data'
      FROM docs d
     WHERE d.data_desbloqueio IS NOT NULL
       AND (d.usuario_desbloqueio IS NULL OR d.id_setor_industria IS NULL OR d.id_motivo_bloqueio IS NULL
            OR d.data_desbloqueio < d.data_bloqueio)
    UNION ALL
    SELECT count(*), 'new lock entries whose document was written at another time'
      FROM hist h JOIN quila_pcp.bloqueio_lote_entrada b USING (id_bloqueio_lote_entrada), marca m
     WHERE h.id_hist_bloqueio_lote_entrada > m.hist AND h.bloqueado = 1 AND b.id_bloqueio_lote_entrada > m.doc
       AND h.data_operacao <> b.data_bloqueio)
SELECT coalesce(string_agg(n || ' ' || regra, '; '), '') FROM regras WHERE n > 0
)";

// The lock rules over what changed in a database since this object was made.
class LockRules {
public:
    // One query returns "hist|doc|time", for example "1532|87|…", split into marks_. coalesce
    // gives 0 on an empty table, so every key then counts as new. The time is formatted to whole
    // seconds, matching the statement's timestamp(0) cast of %3.
    explicit LockRules(const test::ScratchDatabase& db) : db_(db) {
        marks_ =
            QString::fromStdString(
                db.scalar("SELECT coalesce((SELECT max(id_hist_bloqueio_lote_entrada) FROM "
                          "quila_pcp.hist_bloqueio_lote_entrada), 0) || '|' || coalesce((SELECT "
                          "max(id_bloqueio_lote_entrada) FROM quila_pcp.bloqueio_lote_entrada), 0) || '|' || "
                          "to_char(quila.sysdate(), 'YYYY-MM-DD HH24:MI:SS')"))
                .split(u'|');
    }

    // "" when every rule holds.
    std::string broken() const { return db_.scalar(statement()); }
    // How many lock history entries were written since.
    std::string newEntries() const {
        // Counts the entries with a key above the history mark, which is text taken from the
        // database.
        return db_.scalar(
            "SELECT count(*) FROM quila_pcp.hist_bloqueio_lote_entrada WHERE "
            "id_hist_bloqueio_lote_entrada > " +
            marks_[0].toStdString());
    }
    std::string statement() const {
        // The multi-argument QString::arg fills %1, %2 and %3 in one pass, so a filled-in value is
        // not scanned again for markers.
        return QString::fromLatin1(kLockInvariants).arg(marks_[0], marks_[1], marks_[2]).toStdString();
    }

private:
    // Only a reference is kept: the database must outlive this object.
    const test::ScratchDatabase& db_;
    // Holds the history key, the document key and the time, in that order, as text.
    QStringList marks_;
};

}  // namespace qe::walk
