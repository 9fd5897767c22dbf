/*
 * Turns the columns of a SQLite table or query into field definitions and works out which file a
 * data set's database name means. InitFieldDefs compiles the statement, then maps each column's
 * declared type through FieldTypeOfDeclaration. DatabasePath joins a relative name to the base
 * folder, which SetFormBaseDirectory hands to a whole component tree; the folder has to be set
 * before the path is asked for, or the working folder is used.
 */
#include "db/SQLiteDataSet.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "db/SQLiteQuery.h"

namespace {

// SQLite's own affinity rules decide first (a declared type containing "INT"
// is an integer, whatever else it says), then the date and time spellings
// that tools commonly write.
TFieldType FieldTypeOfDeclaration(const char* Declared) {
  // SQLite reports no declared type for a column computed by an expression, such as count(*), so
  // that field stays ftUnknown.
  if (!Declared || !*Declared) return ftUnknown;
  const String T = UpperCase(Declared);
  auto Has = [&T](const char* Part) { return T.find(Part) != String::npos; };
  if (Has("INT")) return ftInteger;
  if (Has("CLOB") || Has("TEXT")) return ftMemo;
  if (Has("CHAR")) return ftString;
  if (Has("BLOB")) return ftBlob;
  if (Has("REAL") || Has("FLOA") || Has("DOUB")) return ftFloat;
  // Tested before DATE and TIME, since DATETIME contains both and TIMESTAMP contains TIME.
  if (Has("DATETIME") || Has("TIMESTAMP")) return ftDateTime;
  if (Has("DATE")) return ftDate;
  if (Has("TIME")) return ftTime;
  if (Has("BOOL")) return ftBoolean;
  // What is left, such as DECIMAL(10,2), is taken as a number that may have a fraction.
  return ftFloat;
}

// Ties the registration to one static object: made during static initialization, withdrawn during
// static destruction.
struct TSQLiteDataSetRegistration {
  TSQLiteDataSetRegistration() { RegisterClass(TSQLiteDataSet::StaticClass()); }
  ~TSQLiteDataSetRegistration() { UnRegisterClass(TSQLiteDataSet::StaticClass()); }
} SQLiteDataSetRegistration;

}  // namespace

TClass TSQLiteDataSet::StaticClass() {
  static const TClassMeta Meta =
      TClassBuilder<TSQLiteDataSet, TDataSet>("TSQLiteDataSet")
          .Prop("DatabaseName", TypeInfo_String(), &TSQLiteDataSet::GetDatabaseName,
                &TSQLiteDataSet::SetDatabaseName)
          .Prop("TableName", TypeInfo_String(), &TSQLiteDataSet::GetTableName,
                &TSQLiteDataSet::SetTableName)
          .Prop("SQL", TypeInfo_String(), &TSQLiteDataSet::GetSQL, &TSQLiteDataSet::SetSQL)
          .Build();
  return &Meta;
}

TSQLiteDataSet::TSQLiteDataSet(TComponent* AOwner) : TDataSet(AOwner) {}

String TSQLiteDataSet::DatabasePath() const {
  namespace fs = std::filesystem;
  fs::path Path(FDatabaseName);
  if (Path.is_relative()) {
    // Resolving needs the working folder, which may have been removed.
    std::error_code Error;
    const fs::path Base = fs::absolute(
        GetBaseDirectory().empty() ? fs::path(".") : fs::path(GetBaseDirectory()), Error);
    if (Error)
      DatabaseError(
          "cannot resolve " + FDatabaseName + " against the working folder: " + Error.message(),
          this);
    Path = Base / Path;
  }
  // Folds dots by text alone, without asking the disk: base /forms/a with ../data/x.db gives
  // /forms/data/x.db.
  return Path.lexically_normal().string();
}

void TSQLiteDataSet::InitFieldDefs() {
  FieldDefs()->Clear();
  // Compiled only: the statement is never stepped, so nothing it says is done.
  const TSQLiteQuery Query = CompileQuery(*this, false);
  sqlite3_stmt* Stmt = Query.Stmt.get();
  const int Columns = sqlite3_column_count(Stmt);
  // Collected first, so that a failure part way leaves the cleared field list empty instead of
  // half filled.
  std::vector<std::pair<String, TFieldType>> Defs;
  Defs.reserve(Columns);
  for (int I = 0; I < Columns; ++I) {
    const char* Name = sqlite3_column_name(Stmt, I);
    if (!Name) QueryError(*this, Query.Path, sqlite3_errstr(SQLITE_NOMEM));
    Defs.emplace_back(Name, FieldTypeOfDeclaration(sqlite3_column_decltype(Stmt, I)));
  }
  for (const auto& [Name, Type] : Defs) FieldDefs()->Add(Name, Type);
}

const String& TSQLiteDataSet::GetSQL() const {
  static const String None;
  return FSQL ? *FSQL : None;
}

void TSQLiteDataSet::SetSQL(const String& Value) {
  // An existing string is reused even for an empty value; GetSQL returns an empty string either
  // way.
  if (FSQL)
    *FSQL = Value;
  else if (!Value.empty())
    FSQL = std::make_unique<String>(Value);
}

const String& TSQLiteDataSet::GetBaseDirectory() const {
  static const String None;
  return FBaseDirectory ? *FBaseDirectory : None;
}

void TSQLiteDataSet::SetBaseDirectory(const String& Value) {
  // Replaces the pointer, not the string behind it, so other data sets sharing the old folder keep
  // it.
  FBaseDirectory = Value.empty() ? nullptr : std::make_shared<const String>(Value);
}

void SetFormBaseDirectory(TComponent* Root, const String& Folder) {
  const auto Shared = Folder.empty() ? nullptr : std::make_shared<const String>(Folder);
  // A std::function, because the lambda has to call itself by name to reach components owned by
  // components. Root itself is not changed.
  const std::function<void(TComponent*)> Each = [&](TComponent* Owner) {
    for (int I = 0; I < Owner->ComponentCount(); ++I) {
      TComponent* C = Owner->Components(I);
      if (C->Is<TSQLiteDataSet>()) static_cast<TSQLiteDataSet*>(C)->FBaseDirectory = Shared;
      Each(C);
    }
  };
  Each(Root);
}
