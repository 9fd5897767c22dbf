#include "db/SQLiteDataSet.h"

#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

#include "db/SQLiteOpen.h"

namespace {

struct TFinalizeStatement {
  void operator()(sqlite3_stmt* Stmt) const { SQLite().finalize(Stmt); }
};
using TStatementHandle = std::unique_ptr<sqlite3_stmt, TFinalizeStatement>;

// A table name becomes one quoted identifier, so that no character of it can
// end the name and start SQL of its own.
String QuoteIdentifier(const String& Name) {
  String Quoted = "\"";
  for (char C : Name) {
    if (C == '"') Quoted += '"';
    Quoted += C;
  }
  return Quoted + '"';
}

// SQLite's own affinity rules decide first (a declared type containing "INT"
// is an integer, whatever else it says), then the date and time spellings
// that tools commonly write.
TFieldType FieldTypeOfDeclaration(const char* Declared) {
  if (!Declared || !*Declared) return ftUnknown;
  const String T = UpperCase(Declared);
  auto Has = [&T](const char* Part) { return T.find(Part) != String::npos; };
  if (Has("INT")) return ftInteger;
  if (Has("CLOB") || Has("TEXT")) return ftMemo;
  if (Has("CHAR")) return ftString;
  if (Has("BLOB")) return ftBlob;
  if (Has("REAL") || Has("FLOA") || Has("DOUB")) return ftFloat;
  if (Has("DATETIME") || Has("TIMESTAMP")) return ftDateTime;
  if (Has("DATE")) return ftDate;
  if (Has("TIME")) return ftTime;
  if (Has("BOOL")) return ftBoolean;
  return ftFloat;
}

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
    const fs::path Base =
        fs::absolute(FBaseDirectory.empty() ? fs::path(".") : fs::path(FBaseDirectory), Error);
    if (Error)
      DatabaseError(
          "cannot resolve " + FDatabaseName + " against the working folder: " + Error.message(),
          this);
    Path = Base / Path;
  }
  return Path.lexically_normal().string();
}

void TSQLiteDataSet::InitFieldDefs() {
  FieldDefs()->Clear();
  if (FDatabaseName.empty()) DatabaseError("no database file given", this);
  // The path reaches SQLite as a C string: a NUL inside would silently name
  // another file.
  if (FDatabaseName.find('\0') != String::npos)
    DatabaseError("the database file name contains a NUL character", this);
  String Query = FSQL;
  if (Query.empty()) {
    if (FTableName.empty()) DatabaseError("neither a table name nor an SQL statement given", this);
    Query = "SELECT * FROM " + QuoteIdentifier(FTableName);
  }

  const String Path = DatabasePath();
  auto Fail = [this, &Path](const String& Message) {
    DatabaseError(Message + " (" + Path + ")", this);
  };
  String OpenError;
  TDatabaseHandle Db = OpenUntrustedDatabase(Path, OpenError);
  if (!Db) Fail(OpenError);

  // Compiled only: the statement is never stepped, so nothing it says is done.
  sqlite3_stmt* RawStmt = nullptr;
  const int PrepareResult = SQLite().prepare_v2(Db.get(), Query.data(),
                                                static_cast<int>(Query.size()), &RawStmt, nullptr);
  TStatementHandle Stmt(RawStmt);
  if (PrepareResult != SQLITE_OK) Fail(SQLite().errmsg(Db.get()));
  if (!Stmt) Fail("the SQL statement is empty");
  const int Columns = SQLite().column_count(Stmt.get());
  if (Columns == 0) Fail("the SQL statement returns no rows");

  std::vector<std::pair<String, TFieldType>> Defs;
  Defs.reserve(Columns);
  for (int I = 0; I < Columns; ++I) {
    const char* Name = SQLite().column_name(Stmt.get(), I);
    if (!Name) Fail(SQLite().errstr(SQLITE_NOMEM));
    Defs.emplace_back(Name, FieldTypeOfDeclaration(SQLite().column_decltype(Stmt.get(), I)));
  }
  for (const auto& [Name, Type] : Defs) FieldDefs()->Add(Name, Type);
}

void SetFormBaseDirectory(TComponent* Root, const String& Folder) {
  for (int I = 0; I < Root->ComponentCount(); ++I) {
    TComponent* C = Root->Components(I);
    if (C->Is<TSQLiteDataSet>()) static_cast<TSQLiteDataSet*>(C)->SetBaseDirectory(Folder);
    SetFormBaseDirectory(C, Folder);
  }
}
