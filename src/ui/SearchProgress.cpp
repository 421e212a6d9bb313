#include "ui/SearchProgress.h"

#include "data/Query.h"
#include "ui/Guard.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace qe::ui {

namespace {

QString elapsedText(qint64 ms) {
    const qint64 seconds = ms / 1000;
    if (seconds < 60) {
        return QStringLiteral("%1 s").arg(seconds);
    }
    return QStringLiteral("%1 min %2 s").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace

SearchProgress::SearchProgress(QWidget* area) : QObject(area), area_(area) {
    showTimer_.setSingleShot(true);
    showTimer_.setInterval(kShowDelayMs);
    connect(&showTimer_, &QTimer::timeout, this, [this] { showPanel(); });
    // Also notices a query closed by someone else (a filter that changed) while it fetched.
    escGrace_.setSingleShot(true);
    escGrace_.setInterval(kEscGraceMs);
    connect(&escGrace_, &QTimer::timeout, this, [this] {
        if (!running_) {
            qApp->removeEventFilter(this);
        }
    });
    tick_.setInterval(50);
    connect(&tick_, &QTimer::timeout, this, [this] {
        if (running_ && (!query_ || !query_->fetching())) {
            ended();
        } else {
            refresh();
        }
    });
}

SearchProgress::~SearchProgress() {
    qApp->removeEventFilter(this);
    if (running_) {
        if (query_) {
            QObject::disconnect(query_, nullptr, this, nullptr);
            query_->fetchFailed = nullptr;
        }
    }
    delete panel_.data();
}

void SearchProgress::run(Query& query, std::function<void()> done,
                         std::function<void(std::exception_ptr)> failed) {
    cancel();
    query_ = &query;
    done_ = std::move(done);
    failed_ = std::move(failed);
    failure_ = nullptr;
    // Its "after open" events run right after: the search ends once they did. An ending posted by
    // an earlier search that was cancelled meanwhile must not end this one.
    const quint64 search = ++searches_;
    const auto endLater = [this, search] {
        QMetaObject::invokeMethod(
            this,
            [this, search] {
                if (search == searches_) {
                    ended();
                }
            },
            Qt::QueuedConnection);
    };
    connect(&query, &Query::opened, this, endLater);
    query.fetchFailed = [this, endLater](std::exception_ptr failure) {
        failure_ = failure;
        endLater();
    };
    try {
        query.openAsync();
    } catch (...) {
        QObject::disconnect(&query, nullptr, this, nullptr);
        query.fetchFailed = nullptr;
        query_ = nullptr;
        done_ = nullptr;
        failed_ = nullptr;
        throw;
    }
    running_ = true;
    elapsed_.start();
    // A search that takes the place of one whose panel was in sight shows it at once: the panel gone
    // for the new search's first moments would read as the search being over.
    if (panelHidden_.isValid() && panelHidden_.elapsed() < kShowDelayMs) {
        showPanel();
    } else {
        showTimer_.start();
    }
    tick_.start();
    escGrace_.stop();
    qApp->installEventFilter(this);
    if (area_) {
        QWidget* focus = area_->window()->focusWidget();
        focusBack_ = focus && area_->isAncestorOf(focus) ? focus : nullptr;
        area_->setEnabled(false);
    }
    emit runningChanged(true);
    // Where the focus went, also when an observer disabled more.
    focusMovedTo_ = area_ ? area_->window()->focusWidget() : nullptr;
}

void SearchProgress::cancel() {
    if (!running_) {
        return;
    }
    if (query_) {
        query_->cancel();
    }
    ended(true);
}

Query* SearchProgress::query() const {
    return query_.data();
}

namespace {

QList<SearchProgress*> searchesOn(const Database* database) {
    QList<SearchProgress*> found;
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        for (SearchProgress* search : window->findChildren<SearchProgress*>()) {
            if (search->running() && search->query() &&
                (!database || &search->query()->database() == database)) {
                found << search;
            }
        }
    }
    return found;
}

}  // namespace

bool SearchProgress::runningOn(const Database* database) {
    return !searchesOn(database).isEmpty();
}

void SearchProgress::cancelOn(const Database* database) {
    for (SearchProgress* search : searchesOn(database)) {
        search->cancel();
    }
}

void SearchProgress::ended(bool cancelled) {
    if (!running_) {
        return;
    }
    running_ = false;
    const QPointer<Query> query = query_;
    if (query) {
        QObject::disconnect(query, nullptr, this, nullptr);
        query->fetchFailed = nullptr;
    }
    query_ = nullptr;
    const std::exception_ptr failure = std::exchange(failure_, nullptr);
    const std::function<void()> done = std::exchange(done_, nullptr);
    const std::function<void(std::exception_ptr)> failed = std::exchange(failed_, nullptr);
    const bool opened = query && query->active() && !failure;

    // Only a search seen running can have been meant by an Esc.
    if (!cancelled && panel_ && panel_->isVisible()) {
        escGrace_.start();
    } else {
        qApp->removeEventFilter(this);
    }
    showTimer_.stop();
    tick_.stop();
    panelHidden_.invalidate();
    if (panel_ && panel_->isVisible()) {
        panel_->hide();
        if (!opened) {
            panelHidden_.start();  // stopped: another search may take its place
        }
    }
    if (area_) {
        area_->setEnabled(true);
        // Unless the user put the focus elsewhere meanwhile.
        if (focusBack_ && area_->window()->focusWidget() == focusMovedTo_) {
            focusBack_->setFocus(Qt::OtherFocusReason);
        }
    }
    focusBack_ = nullptr;
    focusMovedTo_ = nullptr;
    emit runningChanged(false);

    if (failure && failed) {
        guard([&] { failed(failure); });
    } else if (failure) {
        guard([&] { std::rethrow_exception(failure); });
    } else if (opened && done) {
        guard(done);
    }
}

void SearchProgress::showPanel() {
    if (!area_ || !running_) {
        return;
    }
    if (!panel_) {
        // A child of the window, not of the area, so that it stays enabled while the area is not.
        panel_ = new QFrame(area_->window());
        panel_->setObjectName(QStringLiteral("pnlPesquisando"));
        panel_->setFrameShape(QFrame::StyledPanel);
        panel_->setAutoFillBackground(true);
        auto* layout = new QVBoxLayout(panel_);
        text_ = new QLabel(panel_);
        text_->setObjectName(QStringLiteral("lblPesquisando"));
        text_->setAlignment(Qt::AlignCenter);
        layout->addWidget(text_);
        cancelButton_ = new QPushButton(QStringLiteral("Cancelar"), panel_);
        cancelButton_->setObjectName(QStringLiteral("btnCancelarPesquisa"));
        // Taking the focus would run the exit check of the box that had it: a statement, which would
        // wait for the very rows being cancelled.
        cancelButton_->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(cancelButton_, 0, Qt::AlignCenter);
        connectGuarded(cancelButton_, &QPushButton::clicked, this, [this] { cancel(); });
    }
    refresh();
    panel_->show();
    panel_->raise();
}

void SearchProgress::refresh() {
    if (!panel_ || !query_) {
        return;
    }
    text_->setText(QStringLiteral("Pesquisando...\n%1 registros lidos em %2")
                       .arg(QLocale().toString(query_->rowsFetched()), elapsedText(elapsed_.elapsed())));
    place();
}

void SearchProgress::place() {
    QWidget* window = panel_->parentWidget();
    const QRect area(area_->mapTo(window, QPoint(0, 0)), area_->size());
    const QSize size = panel_->sizeHint().expandedTo(QSize(260, 0));
    panel_->setGeometry(
        QRect(QPoint(0, 0), size).translated(area.center() - QPoint(size.width() / 2, size.height() / 2)));
}

bool SearchProgress::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type != QEvent::KeyPress && type != QEvent::ShortcutOverride) || !area_ ||
        (!running_ && !escGrace_.isActive())) {
        return false;
    }
    auto* key = static_cast<QKeyEvent*>(event);
    auto* widget = qobject_cast<QWidget*>(watched);
    if (key->key() != Qt::Key_Escape || !widget || widget->window() != area_->window()) {
        return false;
    }
    // Esc belongs to the search while it runs, not to the window's own Esc (closing it); one pressed
    // to stop a search that ended a moment earlier ends there too.
    event->accept();
    if (type == QEvent::KeyPress && running_) {
        guard([this] { cancel(); });
    }
    return true;
}

}  // namespace qe::ui
