#pragma once

// The module's only exported functions, looked up by the host by name.
#define QE_EXPORT __attribute__((visibility("default")))

extern "C" {

// Hands over the host's open database connection (a PGconn*); the first and third arguments are
// not read.
QE_EXPORT void DBSync(void* application, void* databaseHandle, void* reserved);
// Opens a new quality-control screen, modally (returning when it closes) or not; the first
// argument is not read.
QE_EXPORT void Ex_F_BloqueioProducao(void* application, bool modal);
// The host's last call before it unloads the module.
QE_EXPORT void LibExit();
}
