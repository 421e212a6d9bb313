#pragma once

// The connection moved to the shared test support; this name stays for the programs that include it.
#include "support/PgConnection.h"
