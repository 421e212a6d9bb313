#pragma once

#include <QObject>

#include <exception>
#include <functional>
#include <utility>

namespace qe::ui {

// Handler of every failure that a slot of the module leaves unhandled. Until one is installed
// (DBSync installs the error dialog's translation) the failure shows in a plain error box.
using ErrorHandler = std::function<void(const std::exception&)>;
void installErrorHandler(ErrorHandler handler);
void resetErrorHandler();

// Runs a slot body: a silent abort (qe::Abort) ends it quietly, any other exception goes to the
// installed error handler. Nothing ever escapes to the event loop.
void guard(const std::function<void()>& body);

// connect() whose slot runs through guard().
template <typename Sender, typename Signal, typename Slot>
QMetaObject::Connection connectGuarded(Sender* sender, Signal signal, QObject* context, Slot slot) {
    return QObject::connect(sender, signal, context, [slot = std::move(slot)](auto&&... args) {
        guard([&] { slot(std::forward<decltype(args)>(args)...); });
    });
}

}  // namespace qe::ui
