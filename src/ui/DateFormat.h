#pragma once

#include <QDateTime>
#include <QString>

namespace qe::ui {

// The module's date format: day/month/four-digit year, with the time when there is one.
inline constexpr const char* kDateFormat = "dd/MM/yyyy";
inline constexpr const char* kDateTimeFormat = "dd/MM/yyyy HH:mm:ss";

inline QString formatDate(const QDate& date) {
    return date.toString(QLatin1String(kDateFormat));
}
inline QString formatDateTime(const QDateTime& dateTime) {
    return dateTime.toString(QLatin1String(kDateTimeFormat));
}

}  // namespace qe::ui
