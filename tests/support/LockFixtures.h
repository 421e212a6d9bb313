#pragma once

#include <string>
#include <vector>

namespace qe::test {

class ScratchDatabase;

// One lock document to make; its labels come separately.
struct DocumentLock {
    std::string numero = "DOC-1";
    int setor = 1;   // id_setor_industria (code 10)
    int motivo = 1;  // id_motivo_bloqueio (code 1, a lock reason)
    std::string data = "2026-12-10 08:00:00";
    bool devolucao = false;  // tied to an occurrence bulletin
    std::string observacao = "Temperatura fora do padrão na câmara.";
};

// Lock documents made to measure in a scratch database, all of a test company of their own, so a
// search of that company lists exactly the documents a case made.
class LockFixtures {
public:
    static constexpr int kCompany = 90;

    // Adds the test company.
    explicit LockFixtures(const ScratchDatabase& db);

    // Free, live labels not handed out before by this object.
    std::vector<long long> freeLabels(int count);
    // Locks the labels under a new open document, as the lock command leaves them; returns its key.
    long long lock(const std::vector<long long>& labels, const DocumentLock& l = {});

    static std::string list(const std::vector<long long>& ids);
    static std::string quote(const std::string& text);

private:
    const ScratchDatabase& db_;
    int used_ = 0;
};

}  // namespace qe::test
