#pragma once

#include "support/PgConnection.h"

#include <string>
#include <vector>

namespace qe::test {

using Keys = std::vector<long long>;

// Arguments of the lock dialog's operation, defaults for a lock.
struct LockDialogCall {
    std::string tipoOperacao = "B";
    long long setor = 1;
    long long motivo = 1;
    std::string numeroDocumento = "DOC-TESTE";
    std::string observacaoParecer = "Observação do bloqueio de teste";
    std::string codigoEmpresa = "1";
    long long tipoOperacaoDocumento = 0;
};

// Arguments of the unlock of one document (document details, return details).
struct DocumentCall {
    std::string tipoOperacao = "D";
    long long setor = 2;
    long long motivo = 6;
    std::string numeroDocumento;
    std::string parecer = "Produto liberado após análise";
    std::string observacao;
    long long documento = 0;
};

// One database session of the product: it writes the key lists into its own CLAUSULA_IN and runs
// the lock operations, texts and floats as untyped parameters and integers as bigint, as the data
// layer binds them.
class LockSession {
public:
    explicit LockSession(const std::string& conninfo) : pg_(conninfo) {}

    PgConnection& pg() { return pg_; }
    int pid() const { return pg_.backendPid(); }

    // Replaces list `chave` of the session's CLAUSULA_IN with the keys, in the order given.
    void writeKeys(int chave, const Keys& keys);
    // Keys 1 and 11 as the label tab writes them for these labels, with their current history
    // entries as a search shows them now.
    void writeLabelKeys(const Keys& labels);

    void lockDialog(const LockDialogCall& call);
    void documentDetails(const DocumentCall& call);
    void returnRelease(const DocumentCall& call);

    // The same operations as one text, to be sent without waiting (PgConnection::send).
    static std::string lockDialogText(const LockDialogCall& call);
    static std::string documentDetailsText(const DocumentCall& call);

    // The server clock as the operations stamp it, "yyyy-mm-dd hh:mm:ss".
    std::string now() { return pg_.text("SELECT CAST(quila.sysdate() AS text)"); }

private:
    PgConnection pg_;
};

// Labels made for a test, keys first .. first + count - 1: unlocked and without history.
void createLabels(PgConnection& pg, long long first, int count);

Keys keyRange(long long first, int count);

// The number of labels a refusal of the lock operations says another user changed; nullopt when the
// message is no such refusal.
std::optional<long long> changedLabels(const std::string& message);

// "{1,2,3}": an array parameter.
std::string arrayText(const Keys& keys);

// What the lock operations write (lock documents, history, label flags), reduced to a few values
// that differ as soon as one row does.
std::vector<std::optional<std::string>> lockState(PgConnection& pg);

}  // namespace qe::test
