#pragma once

#include <QString>
#include <QStringList>

// What the host was asked to do, from its command line.
struct HostOptions {
    QString conninfo;  // libpq parameters; "" takes them from the PG* environment
    int language = 1;
    int company = 1;
    bool modal = true;
    int times = 1;
    QString library;  // "" means beside the executable
    QString screenshot;

    // Parses the application's arguments; on a usage error prints it and returns false.
    static bool parse(const QStringList& arguments, HostOptions& options, QString& error);
};
