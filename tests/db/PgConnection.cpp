// Programs that still compile this file get the connection from the shared test support library.
#include "support/PgConnection.h"
