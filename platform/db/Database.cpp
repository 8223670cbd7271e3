#include "Database.h"
#include "ChangedCells.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <optional>
#include <utility>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zkw::db {

namespace {

QString lastError(sqlite3* db) { return QString::fromUtf8(sqlite3_errmsg(db)); }

enum class ValueKind { Null, Integer, Real, Blob, Text };

// How a value is stored: dates and times as their ISO text, everything else not numeric as text.
ValueKind kindOf(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return ValueKind::Null;
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::Short:
        return ValueKind::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return ValueKind::Real;
    case QMetaType::QByteArray:
        return ValueKind::Blob;
    default:
        return ValueKind::Text;
    }
}

QString valueText(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    default:
        return v.toString();
    }
}

// The query whose saved rows write only their changed cells (WriteChangedCellsOnly), if any.
const Query* changedCellsOnly = nullptr;
const Query* calcOfSavedRowsWhenRead = nullptr;

// Both values bind as the same SQLite value, so writing one over the other changes nothing.
bool sameBound(const QVariant& a, const QVariant& b)
{
    const ValueKind kind = kindOf(a);
    if (kind != kindOf(b))
        return false;
    switch (kind) {
    case ValueKind::Null:
        return true;
    case ValueKind::Integer:
        return a.toLongLong() == b.toLongLong();
    case ValueKind::Real: {
        const double x = a.toDouble(), y = b.toDouble();
        return std::memcmp(&x, &y, sizeof(double)) == 0; // 0.0 and -0.0 are stored apart
    }
    case ValueKind::Blob:
        return a.toByteArray() == b.toByteArray();
    default:
        return valueText(a) == valueText(b);
    }
}

} // namespace

WriteChangedCellsOnly::WriteChangedCellsOnly(const Query& query) : outer_(std::exchange(changedCellsOnly, &query)) {}

WriteChangedCellsOnly::~WriteChangedCellsOnly() { changedCellsOnly = outer_; }

FillSavedRowsWhenRead::FillSavedRowsWhenRead(const Query& query)
    : outer_(std::exchange(calcOfSavedRowsWhenRead, &query))
{
}

FillSavedRowsWhenRead::~FillSavedRowsWhenRead() { calcOfSavedRowsWhenRead = outer_; }

// A prepared statement with its values bound; finalised on scope exit.
struct Statement {
    sqlite3* db;
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;

    // `from` walks a script statement by statement; without it the text must hold one statement only.
    Statement(sqlite3* d, const QByteArray& sql, const char* from, const Params& params)
        : Statement(d, nullptr, sql, from, params)
    {
    }
    // A statement prepared before and reset, or prepared now when there is none. Delegating first, so that
    // a failure to prepare or bind still finalises the statement.
    Statement(sqlite3* d, sqlite3_stmt* reused) : db(d), stmt(reused) {}
    Statement(sqlite3* d, sqlite3_stmt* reused, const QByteArray& sql, const char* from, const Params& params)
        : Statement(d, reused)
    {
        if (!stmt)
            prepare(sql, from);
        if (stmt)
            bind(params);
    }
    // Prepared only; the values are bound later (Prepared).
    Statement(sqlite3* d, const QByteArray& sql, const char* from) : db(d) { prepare(sql, from); }
    void prepare(const QByteArray& sql, const char* from)
    {
        const char* start = from ? from : sql.constData();
        const char* end = sql.constData() + sql.size();
        if (sqlite3_prepare_v2(db, start, int(end - start), &stmt, &tail) != SQLITE_OK)
            throw Error(lastError(db), sqlite3_errcode(db));
        if (!from && stmt && tail && tail < end)
            refuseSecondStatement(end);
    }
    void refuseSecondStatement(const char* end)
    {
        // What follows may only be blanks, semicolons and comments; a second statement is never cut off.
        sqlite3_stmt* next = nullptr;
        const char* rest = nullptr;
        const int rc = sqlite3_prepare_v2(db, tail, int(end - tail), &next, &rest);
        sqlite3_finalize(next);
        if (rc != SQLITE_OK || next) {
            sqlite3_finalize(stmt);
            stmt = nullptr;
            throw Error(QStringLiteral("一次只能执行一条SQL语句"), SQLITE_MISUSE);
        }
    }
    ~Statement() { sqlite3_finalize(stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void bindOne(int i, const QVariant& v)
    {
        int rc;
        switch (kindOf(v)) {
        case ValueKind::Null:
            rc = sqlite3_bind_null(stmt, i);
            break;
        case ValueKind::Integer:
            rc = sqlite3_bind_int64(stmt, i, v.toLongLong());
            break;
        case ValueKind::Real:
            rc = sqlite3_bind_double(stmt, i, v.toDouble());
            break;
        case ValueKind::Blob: {
            const QByteArray b = v.toByteArray();
            rc = sqlite3_bind_blob(stmt, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
            break;
        }
        default:
            rc = bindText(i, valueText(v));
        }
        if (rc != SQLITE_OK)
            throw Error(lastError(db), rc);
    }
    int bindText(int i, const QString& s)
    {
        const QByteArray u = s.toUtf8();
        return sqlite3_bind_text(stmt, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
    }
    void bind(const Params& params)
    {
        const int count = sqlite3_bind_parameter_count(stmt);
        int positional = 0;
        for (int i = 1; i <= count; ++i) {
            const char* pname = sqlite3_bind_parameter_name(stmt, i);
            if (!pname || pname[0] == '?') {
                if (positional >= params.positional.size())
                    throw Error(QStringLiteral("missing value for parameter %1").arg(i));
                bindOne(i, params.positional.at(positional++));
            } else {
                const QString key = QString::fromUtf8(pname + 1);
                if (!params.named.contains(key))
                    throw Error(QStringLiteral("missing value for parameter %1").arg(key));
                bindOne(i, params.named.value(key));
            }
        }
        if (positional != params.positional.size())
            throw Error(QStringLiteral("%1 values given for %2 parameters").arg(params.positional.size()).arg(positional));
    }
    bool step()
    {
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        throw Error(lastError(db), rc);
    }
    QVariant column(int i) const
    {
        switch (sqlite3_column_type(stmt, i)) {
        case SQLITE_INTEGER:
            return QVariant(qint64(sqlite3_column_int64(stmt, i)));
        case SQLITE_FLOAT:
            return QVariant(sqlite3_column_double(stmt, i));
        case SQLITE_BLOB:
            return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, i)),
                                       sqlite3_column_bytes(stmt, i)));
        case SQLITE_NULL:
            return QVariant();
        default:
            return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)),
                                              sqlite3_column_bytes(stmt, i)));
        }
    }
};

static sqlite3* requireOpen(sqlite3* db)
{
    if (!db)
        throw Error(QStringLiteral("数据库未连接"));
    return db;
}

Connection::~Connection() { close(); }

void Connection::open(const QString& path, bool mustExist, bool readOnly)
{
    close();
    const QByteArray native = QFile::encodeName(path);
    if (!QFileInfo::exists(path)) {
        if (mustExist || readOnly)
            throw Error(QStringLiteral("数据库文件不存在：%1").arg(path));
        const int fd = ::open(native.constData(), O_CREAT | O_WRONLY | O_EXCL, 0600);
        if (fd < 0)
            throw Error(QStringLiteral("无法创建数据库文件：%1").arg(path));
        ::close(fd);
    }
    sqlite3* db = nullptr;
    // A connection and its statements are used by one thread at a time, so SQLite's per-call locking of
    // the connection is only cost.
    const int rc = sqlite3_open_v2(native.constData(), &db,
                                   (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX,
                                   nullptr);
    if (rc != SQLITE_OK) {
        const QString msg = db ? lastError(db) : QStringLiteral("out of memory");
        sqlite3_close(db);
        throw Error(msg, rc);
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 5000);
    // Lists look up a name or a code per row: with the default 2 MB cache those lookups read the same
    // pages from the file again and again once the staff tables outgrow it.
    sqlite3_exec(db, "pragma cache_size = -32768", nullptr, nullptr, nullptr);
    db_ = db;
    path_ = path;
    depth_ = 0;
    lost_ = false;
    try {
        // Fails here, not at the first business statement, when the file is not a database.
        scalar(QStringLiteral("select count(*) from sqlite_master"));
    } catch (...) {
        close();
        throw;
    }
}

void Connection::close()
{
    for (sqlite3_stmt* st : std::as_const(scalarCache_))
        sqlite3_finalize(st);
    scalarCache_.clear();
    if (db_) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
    depth_ = 0;
    lost_ = false;
}

void Connection::adopt(Connection& other)
{
    if (&other == this)
        return;
    close();
    db_ = std::exchange(other.db_, nullptr);
    path_ = std::exchange(other.path_, QString());
    depth_ = std::exchange(other.depth_, 0);
    lost_ = std::exchange(other.lost_, false);
    scalarCache_.swap(other.scalarCache_);
}

bool Connection::isReadOnly() const { return db_ && sqlite3_db_readonly(db_, "main") == 1; }

void Connection::checkUsable() const
{
    requireOpen(db_);
    if (lost_)
        throw Error(QStringLiteral("数据库已撤销本次操作的全部修改，操作未完成"), SQLITE_ABORT_ROLLBACK);
}

void Connection::statementFailed()
{
    if (depth_ > 0 && db_ && sqlite3_get_autocommit(db_))
        lost_ = true;
}

bool isUniqueViolation(const Error& e)
{
    return e.code() == SQLITE_CONSTRAINT_UNIQUE || e.code() == SQLITE_CONSTRAINT_PRIMARYKEY;
}

namespace {

// Out of the cache while in use, so a failure finalises the statement rather than caching it.
sqlite3_stmt* takeCachedStatement(QHash<QByteArray, sqlite3_stmt*>& cache, const QByteArray& text)
{
    sqlite3_stmt* st = cache.take(text);
    if (st)
        sqlite3_clear_bindings(st);
    return st;
}

// A full cache gives up one of its entries, so the texts in use now stay compiled.
void keepCachedStatement(QHash<QByteArray, sqlite3_stmt*>& cache, int size, const QByteArray& text,
                         sqlite3_stmt*& stmt)
{
    if (!stmt)
        return;
    sqlite3_reset(stmt);
    if (cache.size() >= size) {
        auto oldest = cache.begin();
        sqlite3_finalize(oldest.value());
        cache.erase(oldest);
    }
    cache.insert(text, std::exchange(stmt, nullptr));
}

} // namespace

int Connection::exec(const QString& sql, const Params& params)
{
    checkUsable();
    // A saved row runs the same update text row after row: keep it compiled, as scalar() does.
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* reused = takeCachedStatement(scalarCache_, text);
    try {
        Statement st(db_, reused, text, nullptr, params);
        if (!st.stmt)
            return 0;
        // sqlite3_changes() still holds the count of an earlier insert, update or delete after any other
        // statement; only a statement that changed rows itself reports them.
        const sqlite3_int64 before = sqlite3_total_changes64(db_);
        while (st.step()) {
        }
        const int changed = sqlite3_total_changes64(db_) == before ? 0 : sqlite3_changes(db_);
        keepCachedStatement(scalarCache_, kScalarCacheSize, text, st.stmt);
        return changed;
    } catch (...) {
        statementFailed();
        throw;
    }
}

struct Prepared::Impl {
    Impl(Connection& c, const QString& sql) : conn(c), st(requireOpen(c.handle()), sql.toUtf8(), nullptr) {}
    Connection& conn;
    Statement st;
};

Prepared::Prepared(Connection& conn, const QString& sql) : d_(std::make_unique<Impl>(conn, sql))
{
    if (!d_->st.stmt)
        throw Error(QStringLiteral("空的SQL语句"));
}

Prepared::~Prepared() = default;

int Prepared::exec(const Params& params)
{
    d_->conn.checkUsable();
    Statement& st = d_->st;
    sqlite3_reset(st.stmt);
    sqlite3_clear_bindings(st.stmt);
    st.bind(params);
    return run();
}

static void checkBind(sqlite3* db, int rc)
{
    if (rc != SQLITE_OK)
        throw Error(lastError(db), rc);
}

void Prepared::bindText(int index, QByteArrayView utf8)
{
    // A null pointer would bind NULL; an empty text stays a text.
    checkBind(d_->st.db,
              sqlite3_bind_text(d_->st.stmt, index, utf8.data() ? utf8.data() : "", int(utf8.size()), SQLITE_STATIC));
}

void Prepared::bindInteger(int index, qint64 value)
{
    checkBind(d_->st.db, sqlite3_bind_int64(d_->st.stmt, index, value));
}

void Prepared::bindReal(int index, double value) { checkBind(d_->st.db, sqlite3_bind_double(d_->st.stmt, index, value)); }

void Prepared::bindNull(int index) { checkBind(d_->st.db, sqlite3_bind_null(d_->st.stmt, index)); }

int Prepared::run()
{
    d_->conn.checkUsable();
    Statement& st = d_->st;
    const sqlite3_int64 before = sqlite3_total_changes64(st.db);
    try {
        while (st.step()) {
        }
    } catch (...) {
        sqlite3_reset(st.stmt);
        d_->conn.statementFailed();
        throw;
    }
    sqlite3_reset(st.stmt);
    return sqlite3_total_changes64(st.db) == before ? 0 : sqlite3_changes(st.db);
}

bool Prepared::next()
{
    d_->conn.checkUsable();
    Statement& st = d_->st;
    try {
        if (st.step())
            return true;
    } catch (...) {
        sqlite3_reset(st.stmt);
        d_->conn.statementFailed();
        throw;
    }
    sqlite3_reset(st.stmt);
    return false;
}

bool Prepared::isNull(int column) const { return sqlite3_column_type(d_->st.stmt, column) == SQLITE_NULL; }

QByteArrayView Prepared::textColumn(int column) const
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(d_->st.stmt, column));
    return QByteArrayView(text, sqlite3_column_bytes(d_->st.stmt, column));
}

qint64 Prepared::integerColumn(int column) const { return sqlite3_column_int64(d_->st.stmt, column); }

void Connection::execScript(const QString& sql)
{
    checkUsable();
    const QByteArray utf8 = sql.toUtf8();
    const char* from = utf8.constData();
    const char* end = utf8.constData() + utf8.size();
    try {
        while (from && from < end) {
            Statement st(db_, utf8, from, {});
            if (st.stmt)
                while (st.step()) {
                }
            from = st.tail;
        }
    } catch (...) {
        statementFailed();
        throw;
    }
}

QVariant Connection::scalar(const QString& sql, const Params& params)
{
    checkUsable();
    // Lookups run once per row of a list: each text is compiled once and its statement kept, reset, for
    // the next call.
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* reused = takeCachedStatement(scalarCache_, text);
    try {
        Statement st(db_, reused, text, nullptr, params);
        QVariant value;
        if (st.stmt && st.step())
            value = st.column(0);
        keepCachedStatement(scalarCache_, kScalarCacheSize, text, st.stmt);
        return value;
    } catch (...) {
        statementFailed();
        throw;
    }
}

bool Connection::tableExists(const QString& name)
{
    return scalar(QStringLiteral("select count(*) from sqlite_master where type in ('table','view') and name = ? "
                                 "collate nocase"),
                  {name})
               .toInt() > 0;
}

void Connection::begin()
{
    exec(QStringLiteral("savepoint zkw_%1").arg(depth_ + 1));
    ++depth_;
}

void Connection::commit()
{
    if (depth_ <= 0)
        throw Error(QStringLiteral("no transaction to commit"));
    statementFailed(); // ended by SQLite without a failed statement of ours seen
    exec(QStringLiteral("release zkw_%1").arg(depth_));
    --depth_;
}

void Connection::rollback()
{
    if (depth_ <= 0)
        throw Error(QStringLiteral("no transaction to roll back"));
    statementFailed();
    if (lost_) {
        // SQLite has undone everything already; only our levels are left to unwind.
        if (--depth_ == 0)
            lost_ = false;
        return;
    }
    exec(QStringLiteral("rollback to zkw_%1").arg(depth_));
    exec(QStringLiteral("release zkw_%1").arg(depth_));
    --depth_;
}

Transaction::~Transaction()
{
    if (!done_) {
        try {
            conn_.rollback();
        } catch (...) {
            // The connection may already be gone; nothing left to undo.
        }
    }
}

void Transaction::commit()
{
    conn_.commit();
    done_ = true;
}

QString numberText(double value)
{
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    return QString::number(value, 'g', 15);
}

namespace {

// "[+-]digits[.digits]" in ASCII to fen, the third decimal rounding half up (further decimals dropped);
// false for anything else, or more than 15 whole digits. One rule for texts in QStrings and in stored bytes.
template <typename Char>
bool decimalFen(const Char* s, const Char* end, qint64& fen)
{
    bool negative = false;
    if (s < end && (*s == '-' || *s == '+'))
        negative = *s++ == '-';
    qint64 whole = 0;
    int wholeDigits = 0;
    for (; s < end && *s >= '0' && *s <= '9'; ++s, ++wholeDigits)
        if (wholeDigits < 15)
            whole = whole * 10 + (*s - '0');
    int frac[3] = {0, 0, 0};
    int fracDigits = 0;
    if (s < end && *s == '.')
        for (++s; s < end && *s >= '0' && *s <= '9'; ++s, ++fracDigits)
            if (fracDigits < 3)
                frac[fracDigits] = *s - '0';
    if (s != end || wholeDigits + fracDigits == 0 || wholeDigits > 15)
        return false;
    const qint64 v = whole * 100 + frac[0] * 10 + frac[1] + (frac[2] >= 5 ? 1 : 0);
    fen = negative ? -v : v;
    return true;
}

bool fenOfDouble(double d, qint64& fen)
{
    if (!std::isfinite(d))
        return false;
    // Round on the decimal text of six places, so that 0.285 (stored as 0.28499..) gives 29 fen. Whole
    // millionths read straight from the double when no rounding at the seventh place is in doubt (the
    // grid footers add up 100,000 amounts this way).
    const double micro = std::fabs(d) * 1e6;
    const double frac = micro - std::floor(micro);
    if (micro < 1e15 && std::fabs(frac - 0.5) > 1e-3) {
        const qint64 thousandths = qint64(std::llround(micro)) / 1000;
        const qint64 v = thousandths / 10 + (thousandths % 10 >= 5 ? 1 : 0);
        fen = d < 0 ? -v : v;
        return true;
    }
    return toFen(QVariant(QString::number(d, 'f', 6)), fen);
}

} // namespace

bool toFen(const QVariant& value, qint64& fen)
{
    if (!value.isValid() || value.isNull())
        return false;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        fen = value.toLongLong() * 100;
        return true;
    case QMetaType::Double:
    case QMetaType::Float:
        return fenOfDouble(value.toDouble(), fen);
    default:
        break;
    }
    const QString s = value.toString().trimmed();
    return decimalFen(s.utf16(), s.utf16() + s.size(), fen);
}

namespace {

enum CellTag : char { TagNull, TagInt, TagDouble, TagText, TagBlob };
constexpr qsizetype kBlockSize = 1 << 20;
constexpr qsizetype kKeptBytes = qsizetype(64) << 20; // kept by closed queries, all together, for the next opens

int varintSize(quint64 v)
{
    int n = 1;
    while (v >= 0x80) {
        v >>= 7;
        ++n;
    }
    return n;
}

char* putVarint(char* p, quint64 v)
{
    while (v >= 0x80) {
        *p++ = char(v | 0x80);
        v >>= 7;
    }
    *p++ = char(v);
    return p;
}

const char* getVarint(const char* p, quint64& v)
{
    v = 0;
    int shift = 0;
    for (;;) {
        const auto b = quint8(*p++);
        v |= quint64(b & 0x7f) << shift;
        if (!(b & 0x80))
            return p;
        shift += 7;
    }
}

quint64 zigzag(qint64 v) { return (quint64(v) << 1) ^ quint64(v >> 63); }
qint64 unzigzag(quint64 v) { return qint64(v >> 1) ^ -qint64(v & 1); }

// Skips one cell; returns the start of the next.
const char* skipCell(const char* p)
{
    quint64 n = 0;
    switch (*p++) {
    case TagInt:
        return getVarint(p, n);
    case TagDouble:
        return p + sizeof(double);
    case TagText:
    case TagBlob:
        p = getVarint(p, n);
        return p + n;
    default:
        return p;
    }
}

// A cell as type and bytes, from a statement column or from a value. Made as CellBytes{} (empty); left
// without initialisers so that a row's array of them costs nothing until it is filled.
struct CellBytes {
    char tag;
    qint64 i;
    double d;
    const char* data; // texts and blobs: owned by the statement or by the caller
    qsizetype size;

    qsizetype encodedSize() const
    {
        switch (tag) {
        case TagInt:
            return 1 + varintSize(zigzag(i));
        case TagDouble:
            return 1 + qsizetype(sizeof(double));
        case TagText:
        case TagBlob:
            return 1 + varintSize(quint64(size)) + size;
        default:
            return 1;
        }
    }
    char* write(char* p) const
    {
        *p++ = tag;
        switch (tag) {
        case TagInt:
            return putVarint(p, zigzag(i));
        case TagDouble:
            std::memcpy(p, &d, sizeof(double));
            return p + sizeof(double);
        case TagText:
        case TagBlob:
            p = putVarint(p, quint64(size));
            if (size)
                std::memcpy(p, data, size_t(size));
            return p + size;
        default:
            return p;
        }
    }
};

CellBytes cellOfStatement(sqlite3_stmt* stmt, int i)
{
    // The cell is looked up once and read as a value: each sqlite3_column_* call finds the column anew.
    // A connection is used by one thread only, so the unprotected value is safe to read.
    sqlite3_value* v = sqlite3_column_value(stmt, i);
    CellBytes c{};
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        c.tag = TagInt;
        c.i = sqlite3_value_int64(v);
        break;
    case SQLITE_FLOAT:
        c.tag = TagDouble;
        c.d = sqlite3_value_double(v);
        break;
    case SQLITE_NULL:
        break;
    case SQLITE_BLOB:
        c.tag = TagBlob;
        c.data = static_cast<const char*>(sqlite3_value_blob(v));
        c.size = sqlite3_value_bytes(v);
        break;
    default:
        c.tag = TagText;
        c.data = reinterpret_cast<const char*>(sqlite3_value_text(v));
        c.size = sqlite3_value_bytes(v);
    }
    return c;
}

// keep owns the bytes of a text or blob converted from the value.
CellBytes cellOfValue(const QVariant& v, QByteArray& keep)
{
    CellBytes c{};
    switch (kindOf(v)) {
    case ValueKind::Null:
        return c;
    case ValueKind::Integer:
        c.tag = TagInt;
        c.i = v.toLongLong();
        return c;
    case ValueKind::Real:
        c.tag = TagDouble;
        c.d = v.toDouble();
        return c;
    case ValueKind::Blob:
        c.tag = TagBlob;
        keep = v.toByteArray();
        break;
    default:
        c.tag = TagText;
        keep = valueText(v).toUtf8();
    }
    c.data = keep.constData();
    c.size = keep.size();
    return c;
}

} // namespace

namespace {

struct KeptBlocks {
    std::mutex lock;
    std::vector<std::pair<std::unique_ptr<char[]>, qsizetype>> blocks;
    qsizetype bytes = 0;
};

// Never destroyed: a store may be cleared while statics are torn down at exit.
KeptBlocks& keptBlocks()
{
    static KeptBlocks* const kept = new KeptBlocks;
    return *kept;
}

} // namespace

void RowStore::keep(std::vector<Block>& blocks)
{
    KeptBlocks& kept = keptBlocks();
    const std::lock_guard guard(kept.lock);
    for (Block& b : blocks) {
        if (kept.bytes + b.size > kKeptBytes)
            break;
        kept.bytes += b.size;
        kept.blocks.emplace_back(std::move(b.bytes), b.size);
    }
    blocks.clear();
}

bool RowStore::takeKept(qsizetype bytes, Block& block)
{
    KeptBlocks& kept = keptBlocks();
    const std::lock_guard guard(kept.lock);
    for (auto it = kept.blocks.rbegin(); it != kept.blocks.rend(); ++it) {
        if (it->second < bytes)
            continue;
        block = {std::move(it->first), it->second};
        kept.bytes -= block.size;
        kept.blocks.erase(std::next(it).base());
        return true;
    }
    return false;
}

qsizetype RowStore::keptBytes()
{
    KeptBlocks& kept = keptBlocks();
    const std::lock_guard guard(kept.lock);
    return kept.bytes;
}

void RowStore::clear()
{
    rows_.clear();
    rows_.squeeze();
    blockUsed_ = 0;
    walkRow_ = nullptr;
    keep(blocks_);
}

char* RowStore::reserve(qsizetype bytes)
{
    if (blocks_.empty() || blockUsed_ + bytes > blocks_.back().size) {
        Block block;
        if (!takeKept(bytes, block)) {
            const qsizetype size = std::max(kBlockSize, bytes);
            block = {std::make_unique_for_overwrite<char[]>(size_t(size)), size};
        }
        blocks_.push_back(std::move(block));
        blockUsed_ = 0;
    }
    char* p = blocks_.back().bytes.get() + blockUsed_;
    blockUsed_ += bytes;
    return p;
}

void RowStore::appendFromStatement(sqlite3_stmt* stmt, int first, int count, int nulls)
{
    // Texts stay where SQLite keeps them until the next step, so the row is measured, then copied once.
    CellBytes cells[64]; // left unset: each is written before it is read
    std::vector<CellBytes> many;
    CellBytes* c = cells;
    if (count > 64) {
        many.resize(size_t(count));
        c = many.data();
    }
    qsizetype bytes = 0;
    for (int i = 0; i < count; ++i) {
        c[i] = cellOfStatement(stmt, first + i);
        bytes += c[i].encodedSize();
    }
    char* start = reserve(bytes + nulls);
    char* p = start;
    for (int i = 0; i < count; ++i)
        p = c[i].write(p);
    std::memset(p, TagNull, size_t(nulls));
    rows_.append(start);
}

void RowStore::append(const QVector<QVariant>& values)
{
    rows_.append(nullptr);
    replace(size() - 1, values);
}

namespace {

// Values as cells, measured before they are written.
struct CellsOfValues {
    std::vector<CellBytes> cells;
    std::vector<QByteArray> keep;
    qsizetype bytes = 0;

    explicit CellsOfValues(const QVector<QVariant>& values) : keep(size_t(values.size()))
    {
        cells.reserve(size_t(values.size()));
        for (qsizetype i = 0; i < values.size(); ++i) {
            cells.push_back(cellOfValue(values[i], keep[size_t(i)]));
            bytes += cells.back().encodedSize();
        }
    }
    void write(char* p) const
    {
        for (const CellBytes& c : cells)
            p = c.write(p);
    }
};

} // namespace

void RowStore::replace(int row, const QVector<QVariant>& values)
{
    const CellsOfValues cells(values);
    // The old bytes stay unused in their block until the query is reopened.
    char* start = reserve(std::max<qsizetype>(cells.bytes, 1));
    cells.write(start);
    rows_[row] = start;
}

void RowStore::replaceTail(int row, int first, const QVector<QVariant>& values)
{
    const char* old = rows_[row];
    const char* head = old;
    for (int i = 0; i < first; ++i)
        head = skipCell(head);
    const char* end = head;
    for (qsizetype i = 0; i < values.size(); ++i)
        end = skipCell(end);
    const CellsOfValues cells(values);
    char* const block = blocks_.empty() ? nullptr : blocks_.back().bytes.get();
    if (block && end > old && end == block + blockUsed_ && head >= block &&
        (head - block) + cells.bytes <= blocks_.back().size) {
        // The row read last (a query being opened): its tail is rewritten where it stands.
        walkRow_ = nullptr;
        blockUsed_ = (head - block) + cells.bytes;
        cells.write(block + (head - block));
        return;
    }
    const qsizetype kept = head - old;
    char* start = reserve(std::max<qsizetype>(kept + cells.bytes, 1));
    std::memcpy(start, old, size_t(kept));
    rows_[row] = start;
    cells.write(start + kept);
}

void RowStore::remove(int row) { rows_.remove(row); }

void RowStore::reorder(const QVector<int>& newToOld)
{
    QVector<const char*> rows(newToOld.size());
    for (int i = 0; i < newToOld.size(); ++i)
        rows[i] = rows_[newToOld[i]];
    rows_ = std::move(rows);
}

const char* RowStore::cell(int row, int col) const
{
    const char* const start = rows_[row];
    const char* p = start;
    int i = 0;
    if (walkRow_ == start && walkCol_ <= col) {
        p = walkCell_;
        i = walkCol_;
    }
    for (; i < col; ++i)
        p = skipCell(p);
    walkRow_ = start;
    walkCol_ = col;
    walkCell_ = p;
    return p;
}

namespace {

QVariant decodeCell(const char* p)
{
    quint64 n = 0;
    switch (*p++) {
    case TagInt:
        getVarint(p, n);
        return QVariant(unzigzag(n));
    case TagDouble: {
        double d = 0;
        std::memcpy(&d, p, sizeof(double));
        return QVariant(d);
    }
    case TagText:
        p = getVarint(p, n);
        return QVariant(QString::fromUtf8(p, qsizetype(n)));
    case TagBlob:
        p = getVarint(p, n);
        return QVariant(QByteArray(p, qsizetype(n)));
    default:
        return QVariant();
    }
}

} // namespace

QVariant RowStore::value(int row, int col) const
{
    if (row < 0 || row >= size() || col < 0)
        return {};
    return decodeCell(cell(row, col));
}

namespace {

// The cell at p in fen as toFen(decodeCell(p)) gives it. Numbers without a QVariant (a footer adds up every
// row); texts as toFen reads them.
bool cellFen(const char* p, qint64& fen)
{
    quint64 n = 0;
    double d = 0;
    switch (*p) {
    case TagNull:
        return false;
    case TagInt:
        getVarint(p + 1, n);
        fen = unzigzag(n) * 100;
        return true;
    case TagDouble:
        std::memcpy(&d, p + 1, sizeof(double));
        return fenOfDouble(d, fen);
    case TagText: {
        const char* text = getVarint(p + 1, n);
        if (decimalFen(text, text + n, fen))
            return true;
        return toFen(decodeCell(p), fen);
    }
    default:
        return toFen(decodeCell(p), fen);
    }
}

} // namespace

bool RowStore::fen(int row, int col, qint64& fen) const
{
    if (row < 0 || row >= size() || col < 0)
        return false;
    return cellFen(cell(row, col), fen);
}

void RowStore::addFen(const std::vector<int>& cols, qint64* sums) const
{
    for (const char* const start : rows_) {
        const char* p = start;
        int at = 0;
        for (size_t i = 0; i < cols.size(); ++i) {
            for (; at < cols[i]; ++at)
                p = skipCell(p);
            qint64 fen = 0;
            if (cellFen(p, fen))
                sums[i] += fen;
        }
    }
}

QVector<QVariant> RowStore::row(int row, int columns) const
{
    QVector<QVariant> out(columns);
    const char* p = rows_[row];
    for (int i = 0; i < columns; ++i) {
        out[i] = decodeCell(p);
        p = skipCell(p);
    }
    return out;
}

QString Field::name() const { return q_.names_.value(index_); }

QVariant Field::value() const
{
    q_.requireActive();
    if (q_.state_ == DataSetState::Edit || q_.state_ == DataSetState::Insert) {
        if (q_.state_ == DataSetState::Insert || index_ < 0 || index_ >= q_.editRead_.size() || q_.editRead_[index_])
            return q_.editBuffer_.value(index_);
        // edit() copies nothing: a batch edits every row and sets one or two cells of each. A cell is
        // read from the row once, then kept with the cells set.
        if (q_.isCalc(index_))
            q_.ensureCalc(q_.cur_, true); // the hook reads the row as stored (computeCalc)
        q_.editBuffer_[index_] = q_.store_.value(q_.cur_, index_);
        q_.editRead_[index_] = 1;
        return q_.editBuffer_[index_];
    }
    if (q_.inCalc_ && q_.isCalc(index_))
        return q_.calcRow_.value(index_ - q_.storedCount_);
    if (q_.cur_ < 0)
        return {};
    if (q_.isCalc(index_))
        q_.ensureCalc(q_.cur_, true);
    return q_.store_.value(q_.cur_, index_);
}

bool Field::isNull() const { return value().isNull(); }

QString Field::asString() const
{
    const QVariant v = value();
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::Double)
        return numberText(v.toDouble());
    return v.toString();
}

int Field::asInteger() const { return int(asLargeInt()); }

qint64 Field::asLargeInt() const
{
    const QVariant v = value();
    if (v.isNull())
        return 0;
    if (v.typeId() == QMetaType::Double)
        return qint64(v.toDouble());
    if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
        return v.toLongLong(); // as its text would read, without the text: batches read every row
    bool ok = false;
    const qint64 n = v.toString().trimmed().toLongLong(&ok);
    if (ok)
        return n;
    const double d = v.toString().trimmed().toDouble(&ok);
    if (ok)
        return qint64(d);
    throw Error(QStringLiteral("“%1”不是有效的整数").arg(v.toString()));
}

double Field::asFloat() const
{
    const QVariant v = value();
    // Numbers as their text would read, without the text: batches read every row.
    if (v.typeId() == QMetaType::Double)
        return v.toDouble();
    if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
        return double(v.toLongLong());
    if (v.isNull() || v.toString().trimmed().isEmpty())
        return 0;
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    if (!ok && v.typeId() != QMetaType::Double)
        throw Error(QStringLiteral("“%1”不是有效的数值").arg(v.toString()));
    return v.typeId() == QMetaType::Double ? v.toDouble() : d;
}

qint64 Field::asFen() const
{
    const QVariant v = value();
    if (v.isNull() || v.toString().trimmed().isEmpty())
        return 0;
    qint64 fen = 0;
    if (!toFen(v, fen))
        throw Error(QStringLiteral("“%1”不是有效的金额").arg(v.toString()));
    return fen;
}

bool Field::asBoolean() const
{
    const QVariant v = value();
    if (v.isNull())
        return false;
    const QString s = v.toString().trimmed().toLower();
    return !(s.isEmpty() || s == u"0" || s == u"false" || s == u"no");
}

QDate Field::asDate() const { return asDateTime().date(); }

QDateTime Field::asDateTime() const
{
    const QString s = asString().trimmed();
    if (s.isEmpty())
        return {};
    for (const char* fmt : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd", "yyyyMMdd", "yyyyMMddHHmmss"}) {
        const QDateTime dt = QDateTime::fromString(s, QString::fromLatin1(fmt));
        if (dt.isValid())
            return dt;
    }
    throw Error(QStringLiteral("“%1”不是有效的日期").arg(s));
}

void Field::setValue(const QVariant& v)
{
    if (q_.state_ != DataSetState::Edit && q_.state_ != DataSetState::Insert) {
        // The calc hook fills calculated fields in browse state.
        if (q_.isCalc(index_) && q_.inCalc_) {
            q_.calcRow_[index_ - q_.storedCount_] = v;
            return;
        }
        if (q_.isCalc(index_) && q_.cur_ >= 0) {
            q_.ensureCalc(q_.cur_, true); // the row's other calculated cells are kept as filled
            QVector<QVariant> row = q_.store_.row(q_.cur_, q_.names_.size());
            row[index_] = v;
            q_.store_.replace(q_.cur_, row);
            q_.notify(QueryEvent::RowChanged, q_.cur_);
            return;
        }
        throw Error(QStringLiteral("数据集不在编辑状态"));
    }
    q_.editBuffer_[index_] = v;
    const auto at = std::lower_bound(q_.changed_.begin(), q_.changed_.end(), index_);
    if (at == q_.changed_.end() || *at != index_)
        q_.changed_.insert(at, index_);
    if (index_ >= 0 && index_ < q_.editRead_.size())
        q_.editRead_[index_] = 1;
}

Query::Query(Connection* conn, QString name) : conn_(conn), name_(std::move(name)) {}

Query::~Query()
{
    const auto listeners = listeners_;
    listeners_.clear();
    for (QueryListener* l : listeners)
        if (l)
            l->queryEvent(*this, QueryEvent::Destroyed, -1);
}

void Query::addListener(QueryListener* listener)
{
    if (listener && !listeners_.contains(listener))
        listeners_.append(listener);
}

void Query::removeListener(QueryListener* listener)
{
    if (!listener)
        return;
    if (notifying_ == 0) {
        listeners_.removeAll(listener);
        return;
    }
    // While listeners are told, the list keeps its places: the one leaving is left out from now on.
    for (QueryListener*& l : listeners_)
        if (l == listener) {
            l = nullptr;
            listenerLeft_ = true;
        }
}

void Query::notify(QueryEvent event, int row)
{
    if (listeners_.isEmpty())
        return;
    // Told in place, without a copy of the list per row read: one that joins meanwhile hears the next event.
    const qsizetype count = listeners_.size();
    ++notifying_;
    const auto done = qScopeGuard([this] {
        if (--notifying_ == 0 && listenerLeft_) {
            listenerLeft_ = false;
            listeners_.removeAll(nullptr);
        }
    });
    for (qsizetype i = 0; i < count; ++i)
        if (QueryListener* l = listeners_[i])
            l->queryEvent(*this, event, row);
}

void Query::setSql(const QString& sql, const Params& params)
{
    close();
    sql_ = sql;
    params_ = params;
}

void Query::requireActive() const
{
    if (state_ == DataSetState::Inactive)
        throw Error(QStringLiteral("%1: 数据集未打开").arg(name_));
}

QString Query::selectWithRowId() const
{
    // An editable query reads the table's rowid as a hidden first column.
    const QString trimmed = sql_.trimmed();
    if (!trimmed.startsWith(QStringLiteral("select"), Qt::CaseInsensitive))
        throw Error(QStringLiteral("%1: 可编辑的查询必须是 select").arg(name_));
    return QStringLiteral("select %1.rowid as zkw_rowid, %2").arg(updateTable_, trimmed.mid(6).trimmed());
}

int Query::open(const QString& sql, const Params& params)
{
    setSql(sql, params);
    return open();
}

int Query::open()
{
    close();
    if (!conn_ || !conn_->isOpen())
        throw Error(QStringLiteral("数据库未连接"));
    const bool editable = !updateTable_.isEmpty();
    conn_->checkUsable();
    std::optional<Statement> prepared;
    try {
        prepared.emplace(conn_->handle(), (editable ? selectWithRowId() : sql_).toUtf8(), nullptr, params_);
    } catch (...) {
        conn_->statementFailed();
        throw;
    }
    Statement& st = *prepared;
    if (!st.stmt)
        throw Error(QStringLiteral("%1: 空的查询").arg(name_));
    const int cols = sqlite3_column_count(st.stmt);
    const int first = editable ? 1 : 0;
    names_.clear();
    index_.clear();
    for (int i = first; i < cols; ++i) {
        const QString n = QString::fromUtf8(sqlite3_column_name(st.stmt, i));
        names_.append(n);
        const QString key = n.toLower();
        if (!index_.contains(key)) // first of equal names wins, as a join's fields are looked up
            index_.insert(key, names_.size() - 1);
    }
    storedCount_ = names_.size();
    for (const QString& c : calcNames_) {
        names_.append(c);
        index_.insert(c.toLower(), names_.size() - 1);
    }
    const bool calc = onCalc_ && !calcNames_.isEmpty();
    notify(QueryEvent::Opening);
    state_ = DataSetState::Browse;
    try {
        // One pass: each row is stored and its listeners told as it is read. The calculated cells start
        // empty and pending; they are filled when first read, so a long list costs only the rows shown.
        while (st.step()) {
            const int row = store_.size();
            store_.appendFromStatement(st.stmt, first, cols - first, int(calcNames_.size()));
            rowIds_.append(editable ? sqlite3_column_int64(st.stmt, 0) : 0);
            ids_.append(nextId_++);
            calcPending_.append(calc ? 1 : 0);
            notify(QueryEvent::RowFetched, row);
        }
        // The first row is filled at once, so that a hook that cannot work fails the open, as it did when
        // every row was filled there.
        if (calc && store_.size() > 0)
            computeCalc(0);
    } catch (...) {
        conn_->statementFailed();
        close();
        throw;
    }
    setPos(store_.size() == 0 ? -1 : 0);
    bof_ = true;
    notify(QueryEvent::Opened);
    return store_.size();
}

bool Query::ensureCalc(int row, bool rethrow) const
{
    // A hook reading another row's calculated cells gets them as they stand: one row is filled at a time.
    if (row < 0 || row >= calcPending_.size() || !calcPending_[row] || inCalc_)
        return true;
    try {
        const_cast<Query*>(this)->computeCalc(row, calcPending_[row] == kSavedPending);
    } catch (...) {
        if (rethrow)
            throw;
        return false;
    }
    return true;
}

void Query::computeCalc(int row, bool posted)
{
    if (!onCalc_ || calcNames_.isEmpty())
        return;
    const int saved = cur_;
    cur_ = row;
    calcOfPostedRow_ = posted;
    // The hook reads and fills the row as stored, also while a row is being edited (the grid paints).
    const DataSetState editing = std::exchange(state_, DataSetState::Browse);
    // Only the calculated cells are read and written; the hook reads the stored ones from the row itself.
    calcRow_.resize(names_.size() - storedCount_);
    for (int i = storedCount_; i < names_.size(); ++i)
        calcRow_[i - storedCount_] = store_.value(row, i);
    inCalc_ = true;
    try {
        onCalc_(*this);
    } catch (...) {
        inCalc_ = false;
        calcOfPostedRow_ = false;
        cur_ = saved;
        state_ = editing;
        throw;
    }
    inCalc_ = false;
    calcOfPostedRow_ = false;
    cur_ = saved;
    state_ = editing;
    store_.replaceTail(row, storedCount_, calcRow_);
    calcRow_.clear();
    calcPending_[row] = 0;
}

int Query::execSql(const QString& sql, const Params& params)
{
    setSql(sql, params);
    return execSql();
}

int Query::execSql()
{
    close();
    if (!conn_)
        throw Error(QStringLiteral("数据库未连接"));
    return conn_->exec(sql_, params_);
}

void Query::close()
{
    const bool wasActive = state_ != DataSetState::Inactive;
    state_ = DataSetState::Inactive;
    store_.clear();
    rowIds_.clear();
    ids_.clear();
    calcPending_.clear();
    selected_.clear();
    editBuffer_.clear();
    changed_.clear();
    cur_ = -1;
    eof_ = bof_ = true;
    if (wasActive)
        notify(QueryEvent::Closed);
}

void Query::setPos(int row)
{
    const bool moved = cur_ != row;
    cur_ = row;
    eof_ = store_.size() == 0;
    bof_ = store_.size() == 0;
    if (moved)
        notify(QueryEvent::CurrentChanged, row);
}

void Query::checkBrowseMode()
{
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert)
        post();
}

void Query::moveTo(int row)
{
    if (cur_ == row)
        return;
    cur_ = row;
    notify(QueryEvent::CurrentChanged, row);
}

void Query::first()
{
    requireActive();
    checkBrowseMode();
    setPos(store_.size() == 0 ? -1 : 0);
    bof_ = true;
}

void Query::last()
{
    requireActive();
    checkBrowseMode();
    setPos(store_.size() - 1);
    eof_ = true;
}

void Query::next()
{
    requireActive();
    checkBrowseMode();
    if (cur_ + 1 < store_.size()) {
        moveTo(cur_ + 1);
        bof_ = false;
    } else {
        eof_ = true;
    }
}

void Query::prior()
{
    requireActive();
    checkBrowseMode();
    if (cur_ > 0) {
        moveTo(cur_ - 1);
        eof_ = false;
    } else {
        bof_ = true;
    }
}

void Query::setRecNo(int recNo)
{
    requireActive();
    if (recNo < 1 || recNo > store_.size())
        throw Error(QStringLiteral("记录号超出范围"));
    checkBrowseMode();
    setPos(recNo - 1);
}

int Query::fieldIndex(const QString& name) const { return index_.value(name.toLower(), -1); }

Field Query::fieldByName(const QString& name)
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw Error(QStringLiteral("%1: 找不到字段 %2").arg(name_, name));
    return Field(*this, i);
}

QVariant Query::value(int row, const QString& name) const { return value(row, fieldIndex(name)); }

bool Query::fenValue(int row, int column, qint64& fen) const
{
    if (column < 0 || column >= names_.size())
        return false;
    if (isCalc(column) && !ensureCalc(row, false))
        return false;
    return store_.fen(row, column, fen);
}

void Query::addFenValues(const QVector<int>& columns, QVector<qint64>& sums) const
{
    std::vector<std::pair<int, int>> stored; // (column, its place in columns), in the rows' order
    for (int i = 0; i < columns.size(); ++i) {
        const int column = columns[i];
        if (column < 0 || column >= names_.size())
            continue;
        if (!isCalc(column)) {
            stored.emplace_back(column, i);
            continue;
        }
        for (int row = 0; row < store_.size(); ++row) {
            qint64 fen = 0;
            if (fenValue(row, column, fen))
                sums[i] += fen;
        }
    }
    std::sort(stored.begin(), stored.end());
    std::vector<int> cols;
    cols.reserve(stored.size());
    for (const auto& s : stored)
        cols.push_back(s.first);
    std::vector<qint64> out(stored.size(), 0);
    store_.addFen(cols, out.data());
    for (size_t k = 0; k < stored.size(); ++k)
        sums[stored[k].second] += out[k];
}

QVariant Query::value(int row, int column) const
{
    if (column < 0 || column >= names_.size())
        return {};
    if (isCalc(column) && !ensureCalc(row, false))
        return {};
    return store_.value(row, column);
}

void Query::addCalcField(const QString& name)
{
    if (!calcNames_.contains(name, Qt::CaseInsensitive))
        calcNames_.append(name);
}

bool Query::gotoBookmark(Bookmark b)
{
    const int row = ids_.indexOf(b);
    if (row < 0)
        return false;
    checkBrowseMode();
    setPos(row);
    return true;
}

void Query::selectCurrent(bool selected)
{
    if (cur_ < 0)
        return;
    selectRows(cur_, cur_, selected);
}

void Query::selectRows(int first, int last, bool selected)
{
    first = std::max(first, 0);
    last = std::min(last, int(ids_.size()) - 1);
    if (first > last)
        return;
    for (int r = first; r <= last; ++r) {
        if (selected)
            selected_.insert(ids_[r]);
        else
            selected_.remove(ids_[r]);
    }
    notify(QueryEvent::SelectionChanged);
}

void Query::clearSelection()
{
    if (selected_.isEmpty())
        return;
    selected_.clear();
    notify(QueryEvent::SelectionChanged);
}

QList<Query::Bookmark> Query::selectedBookmarks() const
{
    QList<Bookmark> out;
    for (int id : ids_)
        if (selected_.contains(id))
            out.append(id);
    return out;
}

void Query::reorder(const QVector<int>& newToOld)
{
    requireActive();
    if (newToOld.size() != store_.size())
        throw Error(QStringLiteral("%1: 排序的行数不符").arg(name_));
    checkBrowseMode();
    const Bookmark current = bookmark();
    store_.reorder(newToOld);
    QVector<qint64> rowIds(newToOld.size());
    QVector<int> ids(newToOld.size());
    QVector<char> pending(newToOld.size());
    for (int i = 0; i < newToOld.size(); ++i) {
        rowIds[i] = rowIds_[newToOld[i]];
        ids[i] = ids_[newToOld[i]];
        pending[i] = calcPending_[newToOld[i]];
    }
    rowIds_ = std::move(rowIds);
    ids_ = std::move(ids);
    calcPending_ = std::move(pending);
    if (current >= 0)
        cur_ = ids_.indexOf(current);
    notify(QueryEvent::Reordered);
}

void RowStore::replaceCells(int row, const QVector<QVariant>& values, const QVector<int>& which)
{
    // Only the cells set are converted; a batch sets one or two of each row.
    std::vector<int> set;
    set.reserve(size_t(which.size()));
    for (int i : which)
        if (i >= 0 && i < values.size())
            set.push_back(i);
    std::vector<CellBytes> cells(set.size());
    std::vector<QByteArray> keep(set.size());
    std::vector<std::pair<const char*, const char*>> replaced(set.size()); // each set cell's old bytes
    const char* const old = rows_[row];
    qsizetype bytes = 0;
    const char* p = old;
    size_t k = 0;
    for (qsizetype i = 0; i < values.size(); ++i) {
        const char* next = skipCell(p);
        if (k < set.size() && set[k] == i) {
            replaced[k] = {p, next};
            cells[k] = cellOfValue(values[i], keep[k]);
            bytes += cells[k++].encodedSize();
        } else {
            bytes += next - p;
        }
        p = next;
    }
    const char* const end = p;
    // As replace(): the old bytes stay unused in their block until the query is reopened. The kept cells
    // between two set ones are copied as one run.
    char* const start = reserve(std::max<qsizetype>(bytes, 1));
    char* out = start;
    const char* from = old;
    for (k = 0; k < set.size(); ++k) {
        std::memcpy(out, from, size_t(replaced[k].first - from));
        out = cells[k].write(out + (replaced[k].first - from));
        from = replaced[k].second;
    }
    std::memcpy(out, from, size_t(end - from));
    rows_[row] = start;
}

void Query::edit()
{
    requireActive();
    if (updateTable_.isEmpty())
        throw Error(QStringLiteral("%1: 只读查询").arg(name_));
    if (state_ != DataSetState::Browse)
        return;
    if (cur_ < 0)
        throw Error(QStringLiteral("%1: 没有当前记录").arg(name_));
    // The buffer holds the cells set while editing; the others are read from the row (Field::value).
    editBuffer_.fill(QVariant(), names_.size());
    editRead_.fill(0, names_.size());
    changed_.clear();
    state_ = DataSetState::Edit;
}

void Query::append()
{
    requireActive();
    if (updateTable_.isEmpty())
        throw Error(QStringLiteral("%1: 只读查询").arg(name_));
    checkBrowseMode();
    editBuffer_ = QVector<QVariant>(names_.size());
    changed_.clear();
    state_ = DataSetState::Insert;
}

void Query::post()
{
    if (state_ != DataSetState::Edit && state_ != DataSetState::Insert)
        return;
    if (beforePost_)
        beforePost_(*this); // may correct fields, or throw PostRejected
    // The statement's text is built by appending: a batch saves thousands of rows through here.
    QVector<int> cols;
    QVariantList values;
    values.reserve(changed_.size() + 1);
    const bool inserting = state_ == DataSetState::Insert;
    const bool onlyChanged = !inserting && changedCellsOnly == this;
    for (int i : changed_) {
        if (isCalc(i))
            continue;
        if (onlyChanged && sameBound(editBuffer_[i], store_.value(cur_, i)))
            continue;
        cols.append(i);
        values.append(editBuffer_[i]);
    }
    const auto namesOf = [&] {
        QString names;
        for (int i : cols) {
            if (!names.isEmpty())
                names += u',';
            names += u'"';
            names += names_[i].contains(u'"') ? QString(names_[i]).replace(u'"', QStringLiteral("\"\"")) : names_[i];
            names += u'"';
            if (!inserting)
                names += QLatin1String(" = ?");
        }
        return names;
    };
    if (inserting) {
        QString sql;
        if (values.isEmpty()) {
            sql = QLatin1String("insert into ") + updateTable_ + QLatin1String(" default values");
        } else {
            QString marks(values.size() * 2 - 1, u',');
            for (qsizetype i = 0; i < marks.size(); i += 2)
                marks[i] = u'?';
            sql = QLatin1String("insert into ") + updateTable_ + QLatin1String(" (") + namesOf() +
                  QLatin1String(") values (") + marks + u')';
        }
        conn_->exec(sql, values);
        const int row = store_.size();
        notify(QueryEvent::RowAboutToBeInserted, row);
        store_.append(editBuffer_);
        rowIds_.append(sqlite3_last_insert_rowid(conn_->handle()));
        ids_.append(nextId_++);
        calcPending_.append(onCalc_ && !calcNames_.isEmpty() ? 1 : 0);
        cur_ = row;
    } else {
        if (!values.isEmpty()) {
            values.append(rowIds_[cur_]);
            // The rows of a batch set the same cells: the text of the last update is kept for the next.
            thread_local struct {
                QString table;
                QStringList names;
                QVector<int> cols;
                QString sql;
            } last;
            if (last.sql.isEmpty() || last.cols != cols || last.table != updateTable_ || last.names != names_) {
                last.sql = QLatin1String("update ") + updateTable_ + QLatin1String(" set ") + namesOf() +
                           QLatin1String(" where rowid = ?");
                last.table = updateTable_;
                last.names = names_;
                last.cols = cols;
            } else {
                last.names = names_; // the same names, shared again: the next row compares no text
            }
            conn_->exec(last.sql, values);
        }
        if (!onlyChanged || !values.isEmpty())
            store_.replaceCells(cur_, editBuffer_, changed_);
    }
    state_ = DataSetState::Browse;
    editBuffer_.clear();
    changed_.clear();
    eof_ = bof_ = false;
    if ((!onlyChanged || !values.isEmpty()) && onCalc_ && !calcNames_.isEmpty()) {
        if (calcOfSavedRowsWhenRead == this)
            calcPending_[cur_] = kSavedPending;
        else
            computeCalc(cur_, true);
    }
    if (inserting) {
        notify(QueryEvent::RowInserted, cur_);
        notify(QueryEvent::CurrentChanged, cur_);
    } else {
        notify(QueryEvent::RowChanged, cur_);
    }
    if (afterPost_)
        afterPost_(*this);
}

void Query::cancel()
{
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) {
        state_ = DataSetState::Browse;
        editBuffer_.clear();
        changed_.clear();
        if (cur_ >= 0)
            notify(QueryEvent::RowChanged, cur_);
    }
}

void Query::deleteRecord()
{
    requireActive();
    if (updateTable_.isEmpty())
        throw Error(QStringLiteral("%1: 只读查询").arg(name_));
    cancel();
    if (cur_ < 0)
        throw Error(QStringLiteral("%1: 没有当前记录").arg(name_));
    conn_->exec(QStringLiteral("delete from %1 where rowid = ?").arg(updateTable_), {rowIds_[cur_]});
    const int removed = cur_;
    notify(QueryEvent::RowAboutToBeRemoved, removed);
    selected_.remove(ids_[removed]);
    store_.remove(removed);
    rowIds_.remove(removed);
    ids_.remove(removed);
    calcPending_.remove(removed);
    cur_ = -1;
    notify(QueryEvent::RowRemoved, removed);
    setPos(qMin(removed, store_.size() - 1));
}

MemTable::MemTable(QString name, QList<FieldDef> fields) : name_(std::move(name)), fields_(std::move(fields))
{
    for (int i = 0; i < fields_.size(); ++i) {
        const QString folded = fields_[i].name.toCaseFolded();
        if (!byFolded_.contains(folded))
            byFolded_.insert(folded, i);
    }
    for (const FieldDef& f : fields_)
        byName_.insert(f.name, byFolded_.value(f.name.toCaseFolded()));
}

int MemTable::fieldIndex(const QString& name) const
{
    const auto exact = byName_.constFind(name);
    if (exact != byName_.cend())
        return *exact;
    return byFolded_.value(name.toCaseFolded(), -1);
}

QVariant MemTable::stored(const FieldDef& f, const QVariant& value)
{
    if (f.type != QMetaType::QString || value.typeId() == QMetaType::QString)
        return value;
    // Kept whole even beyond the declared size: a cut picture path or name is lost data, and the report
    // clips or shrinks what does not fit its box.
    return value.typeId() == QMetaType::Double ? QVariant(numberText(value.toDouble())) : QVariant(value.toString());
}

void MemTable::append(const QVariantMap& row)
{
    QVector<QVariant> values(fields_.size());
    for (auto it = row.begin(); it != row.end(); ++it) {
        const int i = fieldIndex(it.key());
        if (i < 0)
            throw Error(QStringLiteral("%1: 找不到字段 %2").arg(name_, it.key()));
        values[i] = stored(fields_[i], it.value());
    }
    rows_.append(values);
}

void MemTable::appendValues(QVector<QVariant> values)
{
    if (values.size() > fields_.size())
        throw Error(QStringLiteral("%1: 值的个数 %2 多于字段").arg(name_).arg(values.size()));
    for (int i = 0; i < values.size(); ++i) {
        const QVariant& v = std::as_const(values)[i]; // read without detaching a row shared with the caller
        if (v.isValid() && fields_[i].type == QMetaType::QString && v.typeId() != QMetaType::QString)
            values[i] = stored(fields_[i], v);
    }
    if (values.size() < fields_.size())
        values.resize(fields_.size());
    rows_.append(std::move(values));
}

QVariant MemTable::value(int r, const QString& field) const
{
    return value(r, fieldIndex(field));
}

QVariant MemTable::value(int r, int column) const
{
    return (column < 0 || column >= fields_.size() || r < 0 || r >= rows_.size()) ? QVariant() : rows_[r][column];
}

QVariantMap MemTable::row(int r) const
{
    QVariantMap m;
    if (r < 0 || r >= rows_.size())
        return m;
    for (int i = 0; i < fields_.size(); ++i)
        m.insert(fields_[i].name, rows_[r][i]);
    return m;
}

QList<QVariantMap> MemTable::rows() const
{
    QList<QVariantMap> out;
    for (int r = 0; r < rows_.size(); ++r)
        out.append(row(r));
    return out;
}

bool compactDatabase(const QString& path, QString* error, const std::function<void()>& beforeSwap)
{
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        QFile::remove(path + QStringLiteral(".tmp"));
        return false;
    };
    const QString tmp = path + QStringLiteral(".tmp");
    const QByteArray nativePath = QFile::encodeName(path);
    struct stat original {};
    if (::stat(nativePath.constData(), &original) != 0)
        return fail(QStringLiteral("file not found"));
    // The copy replaces the file only where the file itself could have been written in place; it takes
    // the file's mode and owner.
    if (::access(nativePath.constData(), W_OK) != 0)
        return fail(QStringLiteral("file not writable"));
    if (QFileInfo::exists(tmp) && !QFile::remove(tmp))
        return fail(QStringLiteral("cannot remove stale copy"));
    try {
        Connection conn;
        conn.open(path, true);
        if (conn.isReadOnly())
            return fail(QStringLiteral("file not writable"));
        conn.exec(QStringLiteral("vacuum into ?"), {tmp});
        conn.close();
        const QByteArray nativeTmp = QFile::encodeName(tmp);
        struct stat copy {};
        if (::stat(nativeTmp.constData(), &copy) != 0)
            return fail(QStringLiteral("copy missing"));
        if ((copy.st_uid != original.st_uid || copy.st_gid != original.st_gid) &&
            ::chown(nativeTmp.constData(), original.st_uid, original.st_gid) != 0)
            return fail(QStringLiteral("cannot keep the owner"));
        if (::chmod(nativeTmp.constData(), original.st_mode & 07777) != 0)
            return fail(QStringLiteral("cannot keep the mode"));
        // The copy must be a sound database before it replaces the original.
        Connection check;
        check.open(tmp, true);
        if (check.scalar(QStringLiteral("pragma quick_check")).toString() != QLatin1String("ok"))
            return fail(QStringLiteral("copy failed its check"));
        check.close();
        if (beforeSwap)
            beforeSwap();
    } catch (const std::exception& e) {
        return fail(QString::fromUtf8(e.what()));
    }
    if (::rename(QFile::encodeName(tmp).constData(), QFile::encodeName(path).constData()) != 0)
        return fail(QStringLiteral("cannot replace the database"));
    return true;
}

} // namespace zkw::db
