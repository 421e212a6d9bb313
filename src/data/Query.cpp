#include "data/Query.h"

#include "data/Database.h"
#include "data/Errors.h"
#include "data/NumberText.h"
#include "data/ParameterScanner.h"
#include "data/PgResult.h"

#include <libpq-fe.h>

#include <charconv>
#include <cstring>
#include <limits>
#include <system_error>
#include <unordered_map>

namespace qe {

namespace {

// Type OIDs of the server (pg_type.oid), fixed for every PostgreSQL release.
constexpr Oid kBool = 16;
constexpr Oid kName = 19;
constexpr Oid kInt8 = 20;
constexpr Oid kInt2 = 21;
constexpr Oid kInt4 = 23;
constexpr Oid kText = 25;
constexpr Oid kFloat4 = 700;
constexpr Oid kFloat8 = 701;
constexpr Oid kChar = 18;
constexpr Oid kBpchar = 1042;
constexpr Oid kVarchar = 1043;
constexpr Oid kDate = 1082;
constexpr Oid kTimestamp = 1114;
constexpr Oid kTimestampTz = 1184;
constexpr Oid kNumeric = 1700;
// Untyped: the server takes the type the statement gives the parameter.
constexpr Oid kUntyped = 0;

FieldType fieldTypeOf(Oid oid) {
    switch (oid) {
        case kInt2:
        case kInt4:
        case kInt8:
            return FieldType::Integer;
        case kNumeric:
        case kFloat4:
        case kFloat8:
            return FieldType::Float;
        case kText:
        case kVarchar:
        case kBpchar:
        case kName:
        case kChar:
            return FieldType::Text;
        case kTimestamp:
        case kTimestampTz:
        case kDate:
            return FieldType::DateTime;
        case kBool:
            return FieldType::Boolean;
        default:
            return FieldType::Unknown;
    }
}

bool readInt(const char* text, qint64& out) {
    const char* end = text + std::strlen(text);
    const auto r = std::from_chars(text, end, out);
    return r.ec == std::errc() && r.ptr == end;
}

double readDouble(const char* text) {
    double out = 0;
    const char* end = text + std::strlen(text);
    std::from_chars(text, end, out);
    return out;
}

int digits(const char*& p, int count) {
    int v = 0;
    for (int i = 0; i < count; ++i, ++p) {
        if (*p < '0' || *p > '9') {
            return -1;
        }
        v = v * 10 + (*p - '0');
    }
    return v;
}

// The server's ISO output: "2026-12-16", "2026-12-16 08:30:00.25", "2026-12-16 08:30:00-03".
// Other forms (infinity, BC years) read as an invalid date-time.
QDateTime readTimestamp(const char* p) {
    const int year = digits(p, 4);
    if (year < 0 || *p++ != '-') {
        return {};
    }
    const int month = digits(p, 2);
    if (month < 0 || *p++ != '-') {
        return {};
    }
    const int day = digits(p, 2);
    const QDate date(year, month, day);
    if (day < 0 || !date.isValid()) {
        return {};
    }
    if (*p == '\0') {
        return QDateTime(date, QTime(0, 0));
    }
    if (*p++ != ' ') {
        return {};
    }
    const int hour = digits(p, 2);
    if (hour < 0 || *p++ != ':') {
        return {};
    }
    const int minute = digits(p, 2);
    if (minute < 0 || *p++ != ':') {
        return {};
    }
    const int second = digits(p, 2);
    if (second < 0) {
        return {};
    }
    int msec = 0;
    if (*p == '.') {
        ++p;
        int scale = 100;
        while (*p >= '0' && *p <= '9') {
            msec += (*p - '0') * scale;
            scale /= 10;
            ++p;
        }
    }
    const QTime time(hour, minute, second, msec);
    if (*p == '\0') {
        return QDateTime(date, time);
    }
    if (*p != '+' && *p != '-') {
        return {};
    }
    // timestamptz: shown in the workstation's time.
    const int sign = *p++ == '-' ? -1 : 1;
    int offset = digits(p, 2) * 3600;
    if (*p == ':') {
        ++p;
        offset += digits(p, 2) * 60;
    }
    return QDateTime(date, time, Qt::OffsetFromUTC, sign * offset).toLocalTime();
}

QString displayText(const QDateTime& v) {
    if (!v.isValid()) {
        return {};
    }
    return v.time() == QTime(0, 0) ? v.toString(QStringLiteral("dd/MM/yyyy"))
                                   : v.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
}

[[noreturn]] void notOpen() {
    throw Error(QStringLiteral("Operação inválida: a consulta não está aberta."));
}

}  // namespace

// The rows as the server sent them, read in place; edits live beside them, per column and only
// for the rows edited, so a mark on a million-row grid costs one entry per marked row.
struct Query::Result {
    PgResult pg;
    int rows = 0;
    int columns = 0;
    std::vector<QString> names;
    std::vector<FieldType> types;
    std::vector<Oid> oids;
    std::vector<std::unordered_map<int, Variant>> edits;

    const Variant* edited(int row, int column) const {
        const auto& map = edits[column];
        if (map.empty()) {
            return nullptr;
        }
        const auto it = map.find(row);
        return it == map.end() ? nullptr : &it->second;
    }
    bool serverNull(int row, int column) const { return PQgetisnull(pg.get(), row, column); }
    const char* raw(int row, int column) const { return PQgetvalue(pg.get(), row, column); }

    Variant serverValue(int row, int column) const {
        if (serverNull(row, column)) {
            return Variant::null();
        }
        const char* text = raw(row, column);
        switch (types[column]) {
            case FieldType::Integer: {
                qint64 v = 0;
                readInt(text, v);
                // Values that fit 32 bits read as the ERP's integer, which the key lists take.
                if (oids[column] == kInt2) {
                    return Variant::int16(std::int16_t(v));
                }
                if (v >= std::numeric_limits<std::int32_t>::min() &&
                    v <= std::numeric_limits<std::int32_t>::max()) {
                    return Variant::int32(std::int32_t(v));
                }
                return Variant::int64(v);
            }
            case FieldType::Float:
                return Variant::real(readDouble(text));
            case FieldType::DateTime:
                return Variant::dateTime(readTimestamp(text));
            case FieldType::Boolean:
                return Variant::boolean(text[0] == 't');
            default:
                return Variant::text(QString::fromUtf8(text));
        }
    }
};

// Param ---------------------------------------------------------------------------------------

void Param::setAsFloat(double v) {
    type_ = ParamType::Float;
    value_ = Variant::real(v);
}

void Param::setAsInteger(qint64 v) {
    type_ = ParamType::Integer;
    value_ = Variant::int64(v);
}

void Param::setAsDate(const QDate& v) {
    type_ = ParamType::Date;
    value_ = v.isValid() ? Variant::dateTime(QDateTime(v, QTime(0, 0))) : Variant::null();
}

void Param::setAsDateTime(const QDateTime& v) {
    type_ = ParamType::DateTime;
    value_ = v.isValid() ? Variant::dateTime(v) : Variant::null();
}

void Param::setAsString(const QString& v) {
    type_ = ParamType::Text;
    value_ = Variant::text(v);
}

void Param::setNull(ParamType type) {
    type_ = type == ParamType::Unknown ? ParamType::Text : type;
    value_ = Variant::null();
}

void Param::setValue(const Variant& v) {
    using K = Variant::Kind;
    switch (v.kind()) {
        case K::Empty:
        case K::Null:
            setNull(type_);
            return;
        case K::Single:
        case K::Double:
        case K::Currency:
            setAsFloat(v.toDouble());
            return;
        case K::UInt64:
            if (v.toDouble() > double(std::numeric_limits<qint64>::max())) {
                setAsFloat(v.toDouble());
                return;
            }
            setAsInteger(v.toInt64());
            return;
        case K::DateTime:
            setAsDateTime(v.toDateTime());
            return;
        case K::Boolean:
            setAsInteger(v.toBool() ? 1 : 0);
            return;
        case K::Text:
        case K::WideText:
            setAsString(v.toString());
            return;
        default:
            setAsInteger(v.toInt64());
            return;
    }
}

// Field ---------------------------------------------------------------------------------------

const QString& Field::name() const {
    return query_->fieldName(column_);
}

FieldType Field::type() const {
    return query_->fieldType(column_);
}

bool Field::isNull() const {
    const int row = row_ >= 0 ? row_ : query_->recNo();
    return row < 0 || query_->isNull(row, column_);
}

Variant Field::value() const {
    const int row = row_ >= 0 ? row_ : query_->recNo();
    if (row < 0) {
        query_->fieldName(column_);  // a closed query or an unknown column still fails
        return Variant::null();
    }
    return query_->value(row, column_);
}

QString Field::asString() const {
    const int row = row_ >= 0 ? row_ : query_->recNo();
    if (row < 0) {
        query_->fieldName(column_);
        return {};
    }
    return query_->text(row, column_);
}

qint64 Field::asInteger() const {
    const Variant v = value();
    return v.isEmptyOrNull() ? 0 : v.toInt64();
}

double Field::asFloat() const {
    const Variant v = value();
    return v.isEmptyOrNull() ? 0.0 : v.toDouble();
}

QDateTime Field::asDateTime() const {
    const Variant v = value();
    return v.isEmptyOrNull() ? QDateTime() : v.toDateTime();
}

void Field::setValue(const Variant& v) {
    const int row = row_ >= 0 ? row_ : query_->recNo();
    query_->setValue(row, column_, v);
}

QString Field::displayFormat() const {
    return query_->displayFormat(column_);
}

void Field::setDisplayFormat(const QString& format) {
    query_->setDisplayFormat(name(), format);
}

// Query ---------------------------------------------------------------------------------------

Query::Query(Database& db, QObject* parent) : QObject(parent), db_(&db) {
    db_->attach(this);
}

Query::~Query() {
    db_->detach(this);
}

void Query::setSql(const QStringList& lines) {
    close();
    sql_ = lines;
    reparseParams();
}

void Query::setSqlText(const QString& text) {
    QString normalized = text;
    normalized.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    setSql(normalized.split(u'\n'));
}

QString Query::sqlText() const {
    return sql_.join(u'\n');
}

void Query::reparseParams() {
    ParameterScanner::Result scanned = ParameterScanner::scan(sqlText());
    std::vector<Param> params;
    params.reserve(scanned.names.size());
    for (const QString& name : scanned.names) {
        Param* old = findParam(name);
        params.push_back(old ? *old : Param(name));
    }
    params_ = std::move(params);
    serverText_ = std::move(scanned.serverText);
}

Param* Query::findParam(const QString& name) {
    for (Param& p : params_) {
        if (p.name().compare(name, Qt::CaseInsensitive) == 0) {
            return &p;
        }
    }
    return nullptr;
}

Param& Query::paramByName(const QString& name) {
    Param* p = findParam(name);
    if (!p) {
        throw Error(QStringLiteral("Parâmetro \"%1\" não encontrado.").arg(name));
    }
    return *p;
}

// Sends the statement with its parameters; the result is checked by the caller.
PGresult* Query::execute() {
    const int count = int(params_.size());
    std::vector<QByteArray> texts(count);
    std::vector<const char*> values(count, nullptr);
    std::vector<Oid> types(count, kUntyped);
    for (int i = 0; i < count; ++i) {
        const Param& p = params_[i];
        if (!p.isBound()) {
            throw Error(QStringLiteral("O parâmetro \"%1\" não recebeu valor.").arg(p.name()));
        }
        switch (p.type()) {
            case ParamType::Integer:
                types[i] = kInt8;
                break;
            case ParamType::Date:
            case ParamType::DateTime:
                types[i] = kTimestamp;
                break;
            default:
                types[i] = kUntyped;
                break;
        }
        if (p.isNull()) {
            continue;
        }
        switch (p.type()) {
            case ParamType::Integer:
                texts[i] = QByteArray::number(p.value().toInt64());
                break;
            case ParamType::Float:
                texts[i] = numberText(p.value().toDouble()).toLatin1();
                break;
            case ParamType::Date:
                texts[i] = p.value().toDateTime().toString(QStringLiteral("yyyy-MM-dd")).toLatin1();
                break;
            case ParamType::DateTime:
                texts[i] =
                    p.value().toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")).toLatin1();
                break;
            default:
                texts[i] = p.value().toString().toUtf8();
                break;
        }
        values[i] = texts[i].constData();
    }
    const QByteArray sql = serverText_.toUtf8();
    if (keepPlan_) {
        return db_->execKeptPlan(sql, count, types.data(), values.data());
    }
    return PQexecParams(db_->ready(), sql.constData(), count, types.data(), values.data(), nullptr, nullptr,
                        0);
}

void Query::open(Rows rows) {
    if (active_) {
        return;
    }
    if (beforeOpen) {
        beforeOpen(*this);
    }
    PgResult pg(execute());
    if (!pg || PQresultStatus(pg.get()) != PGRES_TUPLES_OK) {
        if (pg && PQresultStatus(pg.get()) == PGRES_COMMAND_OK) {
            throw Error(
                QStringLiteral("A instrução não retorna registros: use a execução em vez da abertura."));
        }
        db_->failed(pg.get(), Database::Statement::Read);
    }
    const int count = PQntuples(pg.get());
    if ((rows == Rows::ExactlyOne && count != 1) || (rows == Rows::AtMostOne && count > 1)) {
        throw RowCountError(QStringLiteral("A consulta deveria retornar %1 registro, mas retornou %2.")
                                .arg(rows == Rows::ExactlyOne ? QStringLiteral("exatamente um")
                                                              : QStringLiteral("no máximo um"))
                                .arg(count));
    }
    auto result = std::make_unique<Result>();
    result->rows = PQntuples(pg.get());
    result->columns = PQnfields(pg.get());
    result->names.reserve(result->columns);
    for (int c = 0; c < result->columns; ++c) {
        result->names.push_back(QString::fromUtf8(PQfname(pg.get(), c)));
        result->oids.push_back(PQftype(pg.get(), c));
        result->types.push_back(fieldTypeOf(result->oids.back()));
    }
    result->edits.resize(result->columns);
    result->pg = std::move(pg);
    result_ = std::move(result);
    active_ = true;
    bof_ = true;
    eof_ = result_->rows == 0;
    row_ = result_->rows > 0 ? 0 : -1;
    emit opened();
    if (afterOpen) {
        afterOpen(*this);
    }
    if (row_ >= 0) {
        emit currentRowChanged(row_);
        if (afterScroll) {
            afterScroll(*this);
        }
    }
}

qint64 Query::execSql() {
    const PgResult pg(execute());
    const ExecStatusType status = pg ? PQresultStatus(pg.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        db_->failed(pg.get(), Database::Statement::Write);
    }
    qint64 affected = 0;
    readInt(PQcmdTuples(pg.get()), affected);
    return affected;
}

void Query::close() {
    if (!active_) {
        return;
    }
    result_.reset();
    active_ = false;
    row_ = -1;
    bof_ = true;
    eof_ = true;
    emit closed();
    if (afterClose) {
        afterClose(*this);
    }
}

int Query::recordCount() const {
    return active_ ? result_->rows : 0;
}

void Query::first() {
    if (!active_) {
        notOpen();
    }
    if (result_->rows > 0) {
        scrollTo(0);
    }
    bof_ = true;
    eof_ = result_->rows == 0;
}

void Query::next() {
    if (!active_) {
        notOpen();
    }
    if (row_ + 1 < result_->rows) {
        scrollTo(row_ + 1);
        bof_ = false;
        eof_ = false;
    } else {
        eof_ = true;
    }
}

void Query::prior() {
    if (!active_) {
        notOpen();
    }
    if (row_ > 0) {
        scrollTo(row_ - 1);
        bof_ = false;
        eof_ = false;
    } else {
        bof_ = true;
    }
}

void Query::last() {
    if (!active_) {
        notOpen();
    }
    if (result_->rows > 0) {
        scrollTo(result_->rows - 1);
    }
    eof_ = true;
    bof_ = result_->rows == 0;
}

void Query::moveTo(int row) {
    if (!active_) {
        notOpen();
    }
    if (result_->rows == 0) {
        return;
    }
    const int target = std::clamp(row, 0, result_->rows - 1);
    scrollTo(target);
    bof_ = row < 0;
    eof_ = row >= result_->rows;
}

void Query::scrollTo(int row) {
    if (row == row_) {
        return;
    }
    row_ = row;
    emit currentRowChanged(row_);
    if (afterScroll) {
        afterScroll(*this);
    }
}

int Query::fieldCount() const {
    return active_ ? result_->columns : 0;
}

int Query::fieldIndex(const QString& name) const {
    if (!active_) {
        return -1;
    }
    for (int c = 0; c < result_->columns; ++c) {
        if (result_->names[c].compare(name, Qt::CaseInsensitive) == 0) {
            return c;
        }
    }
    return -1;
}

const QString& Query::fieldName(int column) const {
    checkCell(0, column, false);
    return result_->names[column];
}

FieldType Query::fieldType(int column) const {
    checkCell(0, column, false);
    return result_->types[column];
}

Field Query::fieldByName(const QString& name) {
    if (!active_) {
        notOpen();
    }
    const int column = fieldIndex(name);
    if (column < 0) {
        throw Error(QStringLiteral("Campo \"%1\" não encontrado.").arg(name));
    }
    return Field(*this, column);
}

void Query::checkCell(int row, int column, bool checkRow) const {
    if (!active_) {
        notOpen();
    }
    if (column < 0 || column >= result_->columns) {
        throw Error(QStringLiteral("Coluna %1 inexistente na consulta.").arg(column));
    }
    if (checkRow && (row < 0 || row >= result_->rows)) {
        throw Error(QStringLiteral("Registro %1 inexistente na consulta.").arg(row));
    }
}

bool Query::isNull(int row, int column) const {
    checkCell(row, column, true);
    if (const Variant* v = result_->edited(row, column)) {
        return v->isEmptyOrNull();
    }
    return result_->serverNull(row, column);
}

Variant Query::value(int row, int column) const {
    checkCell(row, column, true);
    if (const Variant* v = result_->edited(row, column)) {
        return *v;
    }
    return result_->serverValue(row, column);
}

QString Query::text(int row, int column) const {
    checkCell(row, column, true);
    if (const Variant* v = result_->edited(row, column)) {
        return v->kind() == Variant::Kind::DateTime ? displayText(v->toDateTime()) : v->toString();
    }
    if (result_->serverNull(row, column)) {
        return {};
    }
    switch (result_->types[column]) {
        case FieldType::DateTime:
            return displayText(readTimestamp(result_->raw(row, column)));
        case FieldType::Boolean:
            return result_->raw(row, column)[0] == 't' ? QStringLiteral("True") : QStringLiteral("False");
        default:
            return QString::fromUtf8(result_->raw(row, column));
    }
}

const char* Query::rawText(int row, int column) const {
    checkCell(row, column, true);
    if (result_->edited(row, column) || result_->serverNull(row, column)) {
        return nullptr;
    }
    return result_->raw(row, column);
}

void Query::setValue(int row, int column, const Variant& v) {
    checkCell(row, column, true);
    result_->edits[column][row] = v;
    emit valueChanged(row, column);
}

void Query::discardEdits() {
    if (!active_) {
        return;
    }
    for (int c = 0; c < result_->columns; ++c) {
        auto edits = std::move(result_->edits[c]);
        result_->edits[c].clear();
        for (const auto& [row, value] : edits) {
            emit valueChanged(row, c);
        }
    }
}

QString Query::displayFormat(int column) const {
    const QString& name = fieldName(column);
    for (const auto& [field, format] : displayFormats_) {
        if (field.compare(name, Qt::CaseInsensitive) == 0) {
            return format;
        }
    }
    return {};
}

void Query::setDisplayFormat(const QString& fieldName, const QString& format) {
    for (auto& [field, current] : displayFormats_) {
        if (field.compare(fieldName, Qt::CaseInsensitive) == 0) {
            current = format;
            return;
        }
    }
    displayFormats_.emplace_back(fieldName, format);
}

}  // namespace qe
