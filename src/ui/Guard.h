#pragma once

#include <QObject>

#include <cstddef>
#include <exception>
#include <functional>
#include <tuple>
#include <type_traits>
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

namespace detail {

template <typename Signal>
struct SignalArguments;
template <typename Class, typename Result, typename... Args>
struct SignalArguments<Result (Class::*)(Args...)> {
    using Types = std::tuple<std::decay_t<Args>...>;
};
template <typename Class, typename Result, typename... Args>
struct SignalArguments<Result (Class::*)(Args...) const> {
    using Types = std::tuple<std::decay_t<Args>...>;
};

// Calls slot with as many leading signal arguments as it takes (all, or fewer, as Qt allows).
template <std::size_t N, typename Slot, typename Tuple>
void invokeLeading(Slot& slot, Tuple& args) {
    if constexpr (N == 0) {
        static_assert(std::is_invocable_v<Slot&>, "the slot takes arguments the signal does not give");
        slot();
    } else if constexpr ([]<std::size_t... I>(std::index_sequence<I...>) {
                             return std::is_invocable_v<Slot&, std::tuple_element_t<I, Tuple>&...>;
                         }(std::make_index_sequence<N>{})) {
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            slot(std::get<I>(args)...);
        }
        (std::make_index_sequence<N>{});
    } else {
        invokeLeading<N - 1>(slot, args);
    }
}

template <typename Slot, typename Tuple>
struct GuardedSlot;
template <typename Slot, typename... Args>
struct GuardedSlot<Slot, std::tuple<Args...>> {
    Slot slot;
    // A functor with the signal's exact parameter types: Qt cannot deduce those of a generic lambda.
    void operator()(Args... args) {
        std::tuple<Args&...> refs(args...);
        guard([&] { invokeLeading<sizeof...(Args)>(slot, refs); });
    }
};

}  // namespace detail

// connect() whose slot runs through guard(). The slot may take the signal's leading arguments.
template <typename Sender, typename Signal, typename Slot>
QMetaObject::Connection connectGuarded(Sender* sender, Signal signal, const QObject* context, Slot slot) {
    using Args = typename detail::SignalArguments<Signal>::Types;
    return QObject::connect(sender, signal, context, detail::GuardedSlot<Slot, Args>{std::move(slot)});
}

}  // namespace qe::ui
