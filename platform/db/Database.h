#pragma once

// SQLite dataset layer: one connection, queries with bound values holding their rows in memory,
// fields by name, navigation, calculated fields, edit/post with hooks, savepoint transactions and
// memory tables.

#include <QByteArrayView>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace zkw::db {

class Error : public std::runtime_error {
public:
    Error(const QString& message, int code = 0) : std::runtime_error(message.toStdString()), code_(code) {}
    QString message() const { return QString::fromStdString(what()); }
    int code() const { return code_; }

private:
    int code_;
};

// Thrown by a before-post hook to refuse the row; the query stays in its edit state.
class PostRejected : public Error {
public:
    using Error::Error;
};

// Bound values: positional for "?", or by name for ":name".
struct Params {
    QVariantList positional;
    QVariantMap named;
    Params() = default;
    Params(QVariantList values) : positional(std::move(values)) {}
    Params(std::initializer_list<QVariant> values) : positional(values) {}
    Params(QVariantMap values) : named(std::move(values)) {}
};

class Connection {
public:
    Connection() = default;
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens (creating with mode 0600 when missing, unless mustExist). Throws Error. A file the process may
    // not write opens read-only (isReadOnly()); readOnly opens an existing file for reading only, so that
    // nothing of it (a journal left beside it included) is changed.
    void open(const QString& path, bool mustExist = false, bool readOnly = false);
    bool isReadOnly() const;
    void close();
    // Closes this one and takes over `other`'s open file (its password stays), leaving `other` closed: a
    // connection opened on one thread is handed to another, which uses it from then on.
    void adopt(Connection& other);
    bool isOpen() const { return db_ != nullptr; }
    QString path() const { return path_; }
    sqlite3* handle() const { return db_; }

    // Read and kept; SQLite files here carry no password.
    void setPassword(const QString& password) { password_ = password; }
    QString password() const { return password_; }

    // Runs one statement (a text holding a second one is refused, never cut); returns the rows an insert,
    // update or delete changed, 0 for any other statement.
    int exec(const QString& sql, const Params& params = {});
    // Runs several statements without values (schema scripts).
    void execScript(const QString& sql);
    // First column of the first row, or an invalid QVariant.
    QVariant scalar(const QString& sql, const Params& params = {});
    bool tableExists(const QString& name);

    // Nested transactions: each level is a savepoint. When SQLite itself ends the whole transaction after
    // a failed statement (a ROLLBACK trigger, a full disk, an I/O error, no memory), the transaction is
    // lost: every later statement fails at once and commit() throws, until rollback() has unwound every
    // level (without error); then the connection works again.
    void begin();
    void commit();
    void rollback();
    int transactionDepth() const { return depth_; }
    bool transactionLost() const { return lost_; }

    // For the statements of queries and prepared statements on this connection: throws while the
    // transaction is lost; after a failure, notes whether SQLite has left the transaction.
    void checkUsable() const;
    void statementFailed();

private:
    static constexpr int kScalarCacheSize = 64;
    sqlite3* db_ = nullptr;
    QString path_;
    QString password_;
    int depth_ = 0;
    bool lost_ = false;
    QHash<QByteArray, sqlite3_stmt*> scalarCache_; // reset statements of scalar(), by their text
};

// True for an insert or update refused by a unique index or primary key.
bool isUniqueViolation(const Error& e);

// One statement prepared once and run many times with new values (bulk inserts); finalised with the
// object, which must not outlive its connection.
class Prepared {
public:
    Prepared(Connection& conn, const QString& sql);
    ~Prepared();
    Prepared(const Prepared&) = delete;
    Prepared& operator=(const Prepared&) = delete;
    // Runs the statement with these values; the rows an insert, update or delete changed.
    int exec(const Params& params);
    // Values bound one by one (positions from 1), then run(): a bound text is not copied, it must stay
    // valid until run() has returned.
    void bindText(int index, QByteArrayView utf8);
    void bindInteger(int index, qint64 value);
    void bindReal(int index, double value);
    void bindNull(int index);
    int run();
    // A select stepped row by row: true while there is a row, whose columns (from 0) hold until the
    // next call.
    bool next();
    bool isNull(int column) const;
    QByteArrayView textColumn(int column) const; // UTF-8
    qint64 integerColumn(int column) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

// Rolls back on leaving the scope unless committed.
class Transaction {
public:
    explicit Transaction(Connection& conn) : conn_(conn) { conn_.begin(); }
    ~Transaction();
    void commit();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

private:
    Connection& conn_;
    bool done_ = false;
};

// The text a number shows as: integral values without a decimal part ("8000", not "8000.0").
QString numberText(double value);
// Parses "12.34" / "-0.5" / 12.345 into fen, half away from zero; false when it is not a number.
bool toFen(const QVariant& value, qint64& fen);

class Query;

// A field of the current row.
class Field {
public:
    Field(Query& q, int index) : q_(q), index_(index) {}
    QString name() const;
    QVariant value() const;
    bool isNull() const;
    QString asString() const;
    int asInteger() const;
    qint64 asLargeInt() const;
    double asFloat() const;
    qint64 asFen() const;
    bool asBoolean() const;
    QDate asDate() const;
    QDateTime asDateTime() const;
    void setValue(const QVariant& v);

private:
    Query& q_;
    int index_;
};

enum class DataSetState { Inactive, Browse, Edit, Insert };

// The rows of a query packed into large blocks: per cell a type byte and its bytes (numbers in 8 bytes or
// fewer, texts as UTF-8 with their length), so that a list of 100,000 staff weighs about what its texts do.
class RowStore {
public:
    RowStore() = default;
    RowStore(const RowStore&) = delete;
    RowStore& operator=(const RowStore&) = delete;

    // Empties the store. Its blocks go to a pool shared by every store (bounded for the whole program), so
    // that a list opened next writes into memory already mapped.
    void clear();
    // What the shared pool holds now.
    static qsizetype keptBytes();
    int size() const { return int(rows_.size()); }
    // Columns [first, first + count) of the statement's current row, then `nulls` empty cells.
    void appendFromStatement(sqlite3_stmt* stmt, int first, int count, int nulls = 0);
    void append(const QVector<QVariant>& values);
    void replace(int row, const QVector<QVariant>& values);
    // The row's last values.size() cells, from column first on, take these values; the cells before are
    // kept as bytes.
    void replaceTail(int row, int first, const QVector<QVariant>& values);
    // The cells numbered in `which` (ascending) take their values; the others are kept as bytes.
    void replaceCells(int row, const QVector<QVariant>& values, const QVector<int>& which);
    void remove(int row);
    // newToOld[i] is the row that moves to position i.
    void reorder(const QVector<int>& newToOld);
    QVariant value(int row, int col) const;
    // The cell in fen as toFen(value(row, col)) gives it; false for a null or not a number.
    bool fen(int row, int col, qint64& fen) const;
    // Adds every row's cells of columns `cols` (ascending) in fen, as fen() reads each, to sums[i]: one walk
    // over each row.
    void addFen(const std::vector<int>& cols, qint64* sums) const;
    QVector<QVariant> row(int row, int columns) const;

private:
    struct Block {
        std::unique_ptr<char[]> bytes;
        qsizetype size = 0;
    };
    static bool takeKept(qsizetype bytes, Block& block);
    static void keep(std::vector<Block>& blocks);
    char* reserve(qsizetype bytes);
    const char* cell(int row, int col) const;

    std::vector<Block> blocks_; // the last one is being filled
    qsizetype blockUsed_ = 0;
    QVector<const char*> rows_;
    // The cell read last: the next read of a later cell of the same row walks on from it (a grid reads a
    // row's cells left to right). Reset wherever bytes already read may change.
    mutable const char* walkRow_ = nullptr;
    mutable int walkCol_ = 0;
    mutable const char* walkCell_ = nullptr;
};

// What a query tells those who show it. Row numbers are 0-based; -1 where no row is meant.
enum class QueryEvent {
    Closed,
    Opening,
    RowFetched, // during open; the row's calculated fields are computed when first read
    Opened,
    RowChanged,
    RowAboutToBeInserted,
    RowInserted,
    RowAboutToBeRemoved,
    RowRemoved,
    Reordered,
    CurrentChanged,
    SelectionChanged,
    Destroyed,
};

class QueryListener {
public:
    virtual ~QueryListener() = default;
    virtual void queryEvent(Query& query, QueryEvent event, int row) = 0;
};

class Query {
public:
    using Hook = std::function<void(Query&)>;

    explicit Query(Connection* conn = nullptr, QString name = {});
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;
    QString name() const { return name_; }
    void setConnection(Connection* conn) { conn_ = conn; }
    Connection* connection() const { return conn_; }

    void setSql(const QString& sql, const Params& params = {});
    QString sql() const { return sql_; }
    const Params& params() const { return params_; }

    // Loads every row; returns the record count.
    int open();
    int open(const QString& sql, const Params& params = {});
    // Runs a statement that returns no rows; returns the rows changed.
    int execSql();
    int execSql(const QString& sql, const Params& params = {});
    void close();
    bool active() const { return state_ != DataSetState::Inactive; }
    DataSetState state() const { return state_; }

    int recordCount() const { return store_.size(); }
    bool isEmpty() const { return store_.size() == 0; }
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    // Moving the cursor posts a pending edit first; when the post is refused the cursor stays.
    void first();
    void last();
    void next();
    void prior();
    int recNo() const { return cur_ + 1; } // 1-based, 0 when empty
    void setRecNo(int recNo);

    QStringList fieldNames() const { return names_; }
    int fieldCount() const { return names_.size(); }
    int fieldIndex(const QString& name) const; // -1 when unknown
    bool hasField(const QString& name) const { return fieldIndex(name) >= 0; }
    Field fieldByName(const QString& name); // throws Error for an unknown name
    Field field(int index) { return Field(*this, index); }
    QVariant value(int row, const QString& name) const;
    // By position, without the edit buffer; invalid outside the rows.
    QVariant value(int row, int column) const;
    // The same cell in fen, as toFen(value(row, column)) gives it, without making a QVariant of a number.
    bool fenValue(int row, int column, qint64& fen) const;
    // Every row's cells of each of `columns` in fen, as fenValue reads them, added to sums[i] (a footer's
    // sums taken in one pass over the rows).
    void addFenValues(const QVector<int>& columns, QVector<qint64>& sums) const;

    // Calculated fields: declared before open, filled by the hook for a row when one of them is first read
    // (a list shown reads only the rows on screen) and kept; filled again right after the row is posted.
    // A read that cannot fill them (the hook throws) gives empty cells through value(row, column) and
    // tries again at the next read; a field of the current row read by name passes the error on.
    void addCalcField(const QString& name);
    void setOnCalcFields(Hook hook) { onCalc_ = std::move(hook); }
    // True while the hook fills a row just posted: what it looks up must be read afresh, not from anything
    // kept since the query was opened.
    bool calcOfPostedRow() const { return calcOfPostedRow_; }

    // Bookmarks identify a row until the query is reopened, also when the rows are reordered. They grow in
    // the order the rows were read.
    using Bookmark = int;
    Bookmark bookmark() const { return cur_ >= 0 ? ids_.value(cur_, -1) : -1; }
    Bookmark bookmarkAt(int row) const { return ids_.value(row, -1); }
    bool gotoBookmark(Bookmark b);

    // Multi-row selection by bookmark.
    void selectCurrent(bool selected = true);
    bool isSelected() const { return selected_.contains(bookmark()); }
    bool isRowSelected(int row) const { return selected_.contains(bookmarkAt(row)); }
    // Rows first..last (0-based, inclusive).
    void selectRows(int first, int last, bool selected = true);
    QList<Bookmark> selectedBookmarks() const;
    void clearSelection();

    // Puts the rows in a new order (newToOld[i] = the row that moves to position i); the current row and the
    // selection stay with their rows.
    void reorder(const QVector<int>& newToOld);

    // Listeners are told of every change of rows, position and selection; a destroyed query tells them too.
    void addListener(QueryListener* listener);
    void removeListener(QueryListener* listener);

    // Editing of single-table queries: the table is taken from setUpdateTable.
    void setUpdateTable(const QString& table) { updateTable_ = table; }
    QString updateTable() const { return updateTable_; }
    void setBeforePost(Hook hook) { beforePost_ = std::move(hook); }
    void setAfterPost(Hook hook) { afterPost_ = std::move(hook); }
    void edit();
    void append();
    void post();
    void cancel();
    void deleteRecord();

private:
    friend class Field;
    void requireActive() const;
    void computeCalc(int row, bool posted = false);
    // Fills the row's calculated fields when they are still pending; false when the hook failed.
    bool ensureCalc(int row, bool rethrow) const;
    void setPos(int row);
    void moveTo(int row);
    void checkBrowseMode();
    void notify(QueryEvent event, int row = -1);
    QString selectWithRowId() const;
    bool isCalc(int index) const { return index >= storedCount_; }

    Connection* conn_;
    QString name_;
    QString sql_;
    Params params_;
    DataSetState state_ = DataSetState::Inactive;
    QStringList names_;
    QHash<QString, int> index_; // lower-case name -> column
    int storedCount_ = 0;
    QStringList calcNames_;
    RowStore store_;
    QVector<QVariant> calcRow_; // the calculated fields of the row being filled
    bool inCalc_ = false;
    bool calcOfPostedRow_ = false;
    QVector<char> calcPending_; // per row: its calculated fields are not filled yet (kSavedPending: as saved)
    static constexpr char kSavedPending = 2;
    QVector<qint64> rowIds_;
    QVector<int> ids_;
    int nextId_ = 0;
    int cur_ = -1;
    bool eof_ = true;
    bool bof_ = true;
    QSet<int> selected_;
    QString updateTable_;
    QVector<QVariant> editBuffer_;
    QVector<int> changed_; // the cells set while editing, ascending (a batch sets a few of each row)
    QVector<char> editRead_; // per cell of the row being edited: editBuffer_ holds it (read or set)
    Hook onCalc_, beforePost_, afterPost_;
    QList<QueryListener*> listeners_; // null: left while being told (removed when the telling ends)
    int notifying_ = 0;
    bool listenerLeft_ = false;
};

// An in-memory table of string-like fields feeding reports.
class MemTable {
public:
    struct FieldDef {
        QString name;
        int size = 0; // declared width in the system's ANSI code page (a Chinese character takes two)
        QMetaType::Type type = QMetaType::QString;
    };
    MemTable() = default;
    MemTable(QString name, QList<FieldDef> fields);
    QString name() const { return name_; }
    const QList<FieldDef>& fields() const { return fields_; }
    // Without regard to case; -1 when unknown. Reports look a field up for every value they print, so the
    // names are hashed once rather than compared one by one.
    int fieldIndex(const QString& name) const;

    void clear() { rows_.clear(); }
    // Appends a row; values of unknown fields are refused.
    void append(const QVariantMap& row);
    // Appends a row given by position (fieldIndex), each value converted as append() does; invalid and
    // missing values stay null (as fields a row map leaves out); more values than fields are refused.
    void appendValues(QVector<QVariant> values);
    int recordCount() const { return rows_.size(); }
    QVariant value(int row, const QString& field) const;
    QVariant value(int row, int column) const;
    QVariantMap row(int row) const;
    QList<QVariantMap> rows() const;

private:
    static QVariant stored(const FieldDef& f, const QVariant& value);

    QString name_;
    QList<FieldDef> fields_;
    QHash<QString, int> byName_;   // declared name -> column
    QHash<QString, int> byFolded_; // case-folded name -> column (the first of names equal but for case)
    QList<QVector<QVariant>> rows_;
};

// Compacts the file into path + ".tmp" and moves it over the original; on any failure the original is
// left in place and the reason returned. `beforeSwap` runs between copy and swap (tests inject faults).
bool compactDatabase(const QString& path, QString* error = nullptr,
                     const std::function<void()>& beforeSwap = {});

} // namespace zkw::db
