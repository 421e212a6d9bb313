#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

namespace qe::test {

// Takes the desktop's place for the local files and folders the code under test asks it to open
// (QDesktopServices::openUrl), noting each instead of opening it, for its lifetime.
class DesktopDouble : public QObject {
    Q_OBJECT
public:
    DesktopDouble();
    ~DesktopDouble() override;
    DesktopDouble(const DesktopDouble&) = delete;
    DesktopDouble& operator=(const DesktopDouble&) = delete;

    QList<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened << url; }
};

}  // namespace qe::test
