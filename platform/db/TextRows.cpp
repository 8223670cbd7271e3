/*
 * Runs one select and turns the cells of its current row into QStrings on demand. The constructor
 * prepares the statement and binds every value; next() then steps it, and text() reads from the
 * row that step reached. last_ keeps one text per column across rows, so a repeated value shares
 * its string data.
 */
#include "TextRows.h"

#include <QAnyStringView>

#include <sqlite3.h>

namespace zkw::db {

TextRows::TextRows(Connection& conn, const QString& sql, const QStringList& values) : conn_(conn)
{
    conn_.checkUsable();
    sqlite3* db = conn_.handle();
    if (!db)
        throw Error(QStringLiteral("数据库未连接"));
    const QByteArray utf8 = sql.toUtf8();
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &stmt_, &tail) != SQLITE_OK)
        throw Error(QString::fromUtf8(sqlite3_errmsg(db)), sqlite3_errcode(db));
    // A constructor that throws never reaches the destructor, so the statement has to be finalised
    // here.
    const auto fail = [this](const QString& why, int code) {
        sqlite3_finalize(stmt_);
        throw Error(why, code);
    };
    if (!stmt_)
        throw Error(QStringLiteral("空的SQL语句"));
    // As the connection's statements: what follows may only be blanks, semicolons and comments.
    sqlite3_stmt* second = nullptr;
    const char* end = utf8.constData() + utf8.size();
    // Compiling the rest tells harmless text from a second statement: blanks or comments give
    // SQLITE_OK and a null statement.
    const int rc = tail && tail < end ? sqlite3_prepare_v2(db, tail, int(end - tail), &second, nullptr) : SQLITE_OK;
    sqlite3_finalize(second);
    if (rc != SQLITE_OK || second)
        fail(QStringLiteral("一次只能执行一条SQL语句"), SQLITE_MISUSE);
    // SQLite reads an unbound parameter as NULL, so one value for "a = ? AND b = ?" would
    // otherwise run with b compared to NULL.
    if (sqlite3_bind_parameter_count(stmt_) != values.size())
        fail(QStringLiteral("%1 values given for %2 parameters").arg(values.size()).arg(sqlite3_bind_parameter_count(stmt_)),
             SQLITE_RANGE);
    for (int i = 0; i < values.size(); ++i) {
        // The bytes die with this iteration, hence SQLITE_TRANSIENT, which makes SQLite copy them.
        const QByteArray v = values[i].toUtf8();
        if (sqlite3_bind_text(stmt_, i + 1, v.constData(), int(v.size()), SQLITE_TRANSIENT) != SQLITE_OK)
            fail(QString::fromUtf8(sqlite3_errmsg(db)), sqlite3_errcode(db));
    }
    last_.resize(sqlite3_column_count(stmt_));
}

TextRows::~TextRows() { sqlite3_finalize(stmt_); }

int TextRows::columnIndex(const QString& name) const
{
    for (int i = 0; i < last_.size(); ++i)
        if (name.compare(QString::fromUtf8(sqlite3_column_name(stmt_, i)), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool TextRows::next()
{
    conn_.checkUsable();
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // The message is copied before the reset and statementFailed(), since later calls on the
    // connection can replace it.
    const Error e(QString::fromUtf8(sqlite3_errmsg(conn_.handle())), rc);
    sqlite3_reset(stmt_);
    conn_.statementFailed();
    throw e;
}

QString TextRows::text(int column)
{
    if (column < 0 || column >= last_.size())
        return {};
    Last& last = last_[column];
    const int type = sqlite3_column_type(stmt_, column);
    if (type == SQLITE_NULL)
        return {};
    if (type == SQLITE_FLOAT) {
        const double v = sqlite3_column_double(stmt_, column);
        if (last.type != SQLITE_FLOAT || v != last.real)
            last = {SQLITE_FLOAT, v, numberText(v)};
        return last.text;
    }
    // Integers, texts and blobs as their UTF-8 text.
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    // The length is asked for after sqlite3_column_text, so it counts the bytes of the converted
    // text.
    const QUtf8StringView bytes(data, sqlite3_column_bytes(stmt_, column));
    // Comparing against the raw bytes avoids building a QString for a repeat. A NULL leaves the
    // entry alone, so "A", NULL, "A" still shares one text.
    if (last.type != SQLITE_TEXT || !QAnyStringView::equal(QStringView(last.text), bytes))
        last = {SQLITE_TEXT, 0, bytes.toString()};
    return last.text;
}

} // namespace zkw::db
