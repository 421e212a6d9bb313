#pragma once

#include <libpq-fe.h>

namespace qe::pgtype {

// Type OIDs of the server (pg_type.oid), fixed for every PostgreSQL release.
constexpr Oid kBool = 16;
constexpr Oid kChar = 18;
constexpr Oid kName = 19;
constexpr Oid kInt8 = 20;
constexpr Oid kInt2 = 21;
constexpr Oid kInt4 = 23;
constexpr Oid kText = 25;
constexpr Oid kFloat4 = 700;
constexpr Oid kFloat8 = 701;
constexpr Oid kBpchar = 1042;
constexpr Oid kVarchar = 1043;
constexpr Oid kDate = 1082;
constexpr Oid kTimestamp = 1114;
constexpr Oid kTimestampTz = 1184;
constexpr Oid kNumeric = 1700;
// Untyped: the server takes the type the statement gives the parameter.
constexpr Oid kUntyped = 0;

}  // namespace qe::pgtype
