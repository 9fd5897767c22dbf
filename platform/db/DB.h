// The database layer's core: fields, field definitions, data sets and data
// sources. A data set here is a design-time object: it is never opened for
// browsing; what the designer asks of it is the names of its fields and, for
// components that show data while they are designed, a bounded look at its
// records (ReadRecords).
#pragma once

#include <memory>
#include <vector>

#include "db/DbApi.h"
#include "rtl/Classes.h"

enum TFieldType {
  ftUnknown,
  ftString,
  ftInteger,
  ftLargeint,
  ftBoolean,
  ftFloat,
  ftDate,
  ftTime,
  ftDateTime,
  ftBlob,
  ftMemo,
};
PTypeInfo TypeInfo_TFieldType();

class TDataSet;

// One value of a record, as the data set's source holds it. Text is set for
// every value but a null one: numbers written out, blobs as their bytes.
struct TRecordValue {
  enum TKind { vkNull, vkInteger, vkFloat, vkText };
  TKind Kind = vkNull;
  Int64 Integer = 0;
  double Float = 0;
  String Text;
};

// What a look at a data set's records asks for: some of its fields by name
// (letter case ignored; an empty name asks for nothing), at most MaxRows
// records, in at most TimeBudgetMs milliseconds.
struct TRecordRequest {
  std::vector<String> Fields;
  int MaxRows = 2000;
  int TimeBudgetMs = 250;
};

// What it gets: for each requested field the column it was found in, or -1;
// then the values, record by record, one per requested field (null where
// the field was not found). MoreRows says that records were left unread at
// MaxRows.
struct TRecords {
  std::vector<int> Columns;
  std::vector<TRecordValue> Values;
  int RowCount = 0;
  bool MoreRows = false;
};

// Raises EDatabaseError with Message prefixed by the name of Component (its
// class name when unnamed), so the designer's report says what failed.
[[noreturn]] PD_DB_API void DatabaseError(const String& Message,
                                          const TComponent* Component = nullptr);

// A persistent field: a component of the form that stands for one column of
// its data set. The form stores it inside its data set.
class PD_DB_API TField : public TComponent {
 public:
  explicit TField(TComponent* AOwner);
  ~TField() override;  // leaves its data set's field list
  RTL_CLASS_METADATA()

  const String& GetFieldName() const { return FFieldName; }
  void SetFieldName(const String& Value) { FFieldName = Value; }
  TFieldType GetDataType() const { return FDataType; }
  void SetDataType(TFieldType Value) { FDataType = Value; }
  TDataSet* GetDataSet() const { return FDataSet; }
  // Moves the field into Value's field list (out of its previous one).
  void SetDataSet(TDataSet* Value);

  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override;
  // The reader hands over the data set the field is stored in; anything
  // else raises EDatabaseError.
  void SetParentComponent(TComponent* AParent) override;

 private:
  String FFieldName;
  TFieldType FDataType = ftUnknown;
  TDataSet* FDataSet = nullptr;
};

// The persistent fields of one data set, in the order they were added. The
// list does not own the fields: the form does, and a field leaves the list
// when it is freed.
class PD_DB_API TFields : public TObject {
 public:
  explicit TFields(TDataSet* ADataSet) : FDataSet(ADataSet) {}
  RTL_CLASS_METADATA()

  int Count() const { return static_cast<int>(FList.size()); }
  TField* Fields(int Index) const;                     // raises EListError for a bad index
  TField* FindField(const String& FieldName) const;    // letter case ignored; null when absent
  TField* FieldByName(const String& FieldName) const;  // raises EDatabaseError when absent
  void GetFieldNames(TStrings* List) const;            // appends the names, in list order
  TDataSet* DataSet() const { return FDataSet; }

 private:
  friend class TField;
  friend class TDataSet;

  void Add(TField* Field);
  void Remove(TField* Field);
  TDataSet* FDataSet;
  std::vector<TField*> FList;
};

// The description of one column as the data set's source reports it.
class PD_DB_API TFieldDef : public TCollectionItem {
 public:
  explicit TFieldDef(TCollection* ACollection);
  RTL_CLASS_METADATA()

  const String& GetName() const { return FName; }
  void SetName(const String& Value) { FName = Value; }
  TFieldType GetDataType() const { return FDataType; }
  void SetDataType(TFieldType Value) { FDataType = Value; }
  String GetDisplayName() const override;

 private:
  String FName;
  TFieldType FDataType = ftUnknown;
};

class PD_DB_API TFieldDefs : public TCollection {
 public:
  explicit TFieldDefs(TDataSet* ADataSet);
  RTL_CLASS_METADATA()

  TFieldDef* Add(const String& Name, TFieldType DataType);
  TFieldDef* Items(int Index) const;
  int IndexOf(const String& Name) const;      // letter case ignored; -1 when absent
  TFieldDef* Find(const String& Name) const;  // raises EDatabaseError when absent
  void GetItemNames(TStrings* List) const;    // appends the names, in order
  TDataSet* DataSet() const { return FDataSet; }

 private:
  TDataSet* FDataSet;
};

class PD_DB_API TDataSet : public TComponent {
 public:
  explicit TDataSet(TComponent* AOwner);
  ~TDataSet() override;  // frees its persistent fields
  RTL_CLASS_METADATA()

  // Each always there, and both made when either is first asked for: most
  // data sets of a large form have no persistent fields, and definitions
  // are read only when a designer asks for them.
  TFields* Fields() const;
  TFieldDefs* FieldDefs() const;

  // Called by the designer's field-name editors. Replaces List's content with
  // the names of the persistent fields when there are any, otherwise with the
  // names of the field definitions, which it first brings up to date through
  // InitFieldDefs. Names come in the source's order. A failure to obtain the
  // definitions raises EDatabaseError and leaves List as it was.
  virtual void GetFieldNames(TStrings* List);

  // Brings FieldDefs up to date with the data set's source. GetFieldNames
  // calls it each time it needs the definitions: a design-time data set is
  // never opened, and its source may have changed since the last call. The
  // default keeps the definitions made in code. An override fills FieldDefs
  // completely or, on failure, clears it and raises EDatabaseError naming
  // this data set.
  virtual void InitFieldDefs();

  // Reads records for a component that shows them at design time: never
  // changes the source, never takes more than the request allows. A
  // failure (the source cannot be read, the time budget is spent) raises
  // EDatabaseError naming this data set, and leaves Into empty. The default
  // has no records to give and raises.
  virtual void ReadRecords(const TRecordRequest& Request, TRecords& Into);

  void GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) const override;

 private:
  struct TFieldLists;
  TFieldLists& Lists() const;
  mutable std::unique_ptr<TFieldLists> FLists;
};

// Connects data-aware components to a data set. The reference clears itself
// when the data set is freed.
class PD_DB_API TDataSource : public TComponent {
 public:
  explicit TDataSource(TComponent* AOwner);
  ~TDataSource() override;
  RTL_CLASS_METADATA()

  TDataSet* GetDataSet() const { return FDataSet; }
  // Null clears the reference.
  void SetDataSet(TDataSet* Value);

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  TDataSet* FDataSet = nullptr;
};
