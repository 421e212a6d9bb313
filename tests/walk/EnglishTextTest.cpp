#include "walk/EnglishText.h"

#include <gtest/gtest.h>

namespace qe::walk {
namespace {

// The walk's text check: what libpq and the server say reaches the user as a finding, the module's
// Portuguese (accents, words that share letters with English ones) does not.
TEST(EnglishText, FindsRawServerTextAndPassesPortuguese) {
    const struct {
        const char* text;
        QStringList words;
    } cases[] = {
        {"another command is already in progress", {"another command is already in progress"}},
        {"ERROR:  insert or update on table \"bloqueio_lote_entrada\" violates foreign key constraint",
         {"error", "violates", "constraint"}},
        {"Falha ao Bloquear: server closed the connection unexpectedly", {"server", "the", "connection"}},
        {"invalid input syntax for type bigint: \"a\"", {"invalid input"}},
        {"Cancel", {"cancel"}},
        {"A conexão com o servidor do banco de dados foi perdida. A consulta não foi concluída.", {}},
        {"Erro na relação de colunas: falhou a transação; Cancelar, Salvar, Abrir, Fechar", {}},
        {"Nenhuma etiqueta informada para o bloqueio. Detalhe: relationé", {}},
        {"Pesquisando... 1.234 linhas, 00:03", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(englishWords(QString::fromUtf8(c.text)), c.words) << c.text;
    }
}

}  // namespace
}  // namespace qe::walk
