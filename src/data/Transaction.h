#pragma once

namespace qe {

class Database;

// An explicit transaction for one scope: started by the constructor, written by commit(), rolled
// back by the destructor when commit() was not reached (an exception left the scope).
class Transaction {
public:
    explicit Transaction(Database& database);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();

private:
    Database& database_;
    bool open_ = true;
};

}  // namespace qe
