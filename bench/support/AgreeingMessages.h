#pragma once

#include "ui/Messages.h"

#include <stdexcept>

namespace qe::bench {

// Every box answered as a user who agrees; a warning or an error means the run is not measuring
// what it should, and ends it.
class AgreeingMessages : public qe::ui::MessageService {
public:
    void warning(const QString& text) override { throw std::runtime_error("warning: " + text.toStdString()); }
    void information(const QString&) override {}
    void error(const QString& text) override { throw std::runtime_error("error: " + text.toStdString()); }
    bool confirm(const QString&) override { return true; }
    QString saveFileName(const qe::ui::SaveFileRequest&) override { return {}; }
};

}  // namespace qe::bench
