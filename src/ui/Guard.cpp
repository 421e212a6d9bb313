#include "ui/Guard.h"

#include "data/Errors.h"
#include "ui/Messages.h"

namespace qe::ui {

namespace {

ErrorHandler& handler() {
    static ErrorHandler installed;
    return installed;
}

void showPlain(const std::exception& failure) noexcept {
    try {
        error(QString::fromUtf8(failure.what()));
    } catch (...) {
        // Nowhere left to report to; the event loop must still not see it.
    }
}

void report(const std::exception& failure) noexcept {
    if (!handler()) {
        showPlain(failure);
        return;
    }
    try {
        handler()(failure);
    } catch (const qe::Abort&) {
    } catch (const std::exception&) {
        // The handler itself failed (e.g. its server translation): the original failure still shows.
        showPlain(failure);
    } catch (...) {
        showPlain(failure);
    }
}

}  // namespace

void installErrorHandler(ErrorHandler h) {
    handler() = std::move(h);
}

void resetErrorHandler() {
    handler() = nullptr;
}

void guard(const std::function<void()>& body) {
    try {
        body();
    } catch (const qe::Abort&) {
    } catch (const std::exception& failure) {
        report(failure);
    } catch (...) {
        report(std::runtime_error("Falha inesperada."));
    }
}

}  // namespace qe::ui
