#pragma once

// The local database's own schema code: the template tables a new installation starts from, the views,
// and the column changes the upgrade steps make, all in SQLite's dialect.

#include <QString>
#include <QStringList>

namespace zkw::db {
class Connection;
}

// Declared types as the schema statements give them, turned into SQLite's: memo, DateTime and time hold
// text ("0012" must stay "0012"); every other type is kept as written.
QString SqliteType(const QString& declared);

enum class TypeAffinity { Text, Numeric, Integer, Real, Blob };
// The affinity SQLite gives a declared type.
TypeAffinity AffinityOf(const QString& declared);

// Adds one column at the end of the table.
void AddColumn(zkw::db::Connection& conn, const QString& table, const QString& column, const QString& type);
// Gives a column a new type. SQLite does not enforce widths, so a change within the same affinity (text
// widening) changes nothing; a real type change rebuilds the table with its column order and rows.
// Returns true when the table was rebuilt.
bool AlterColumn(zkw::db::Connection& conn, const QString& table, const QString& column, const QString& type);
// Rebuilds the table with the named columns first, in that order, and the others after them as they
// stood; rows, types and indexes stay. Returns true when the order changed.
bool ReorderColumns(zkw::db::Connection& conn, const QString& table, const QStringList& order);
// The columns of tb06_unit_basic in their order; its history and work copies hold the same ones (plus
// `his`, `email`), so statements copying between them name these.
const QStringList& UnitBasicColumns();
// The columns of the base adjustment's work table tb02_private_tmp, in order.
const QStringList& AdjustmentStaffColumns();
void DropColumn(zkw::db::Connection& conn, const QString& table, const QString& column);
bool ColumnExists(zkw::db::Connection& conn, const QString& table, const QString& column);
// create + insert-select: the whole table copied into a new one.
void CopyTable(zkw::db::Connection& conn, const QString& from, const QString& to);

// The 25 tables of the template database in their template form, with the template's own code,
// table-title and settings rows.
void CreateTemplateTables(zkw::db::Connection& conn);
QStringList TemplateTableNames();

// The views, by name and form (1 = first form; the highest is the current one).
QString ViewSql(const QString& name, int form = 99);
// Drops the view when present and creates it in the given form.
void ReplaceView(zkw::db::Connection& conn, const QString& name, int form = 99);

// Quotes an identifier taken from the schema code's own lists.
QString QuoteIdent(const QString& name);
