/*
 * Keeps the links between fields, data sets and data sources in step as they are set and freed. A
 * field joins and leaves a data set's list through TField::SetDataSet, which its destructor and
 * SetParentComponent use too; a data source instead relies on free notification to drop its
 * reference. The field list and the definitions of a data set are made together on first demand.
 * Field names come from the persistent fields when there are some, otherwise from the definitions
 * after InitFieldDefs has run.
 */
#include "db/DB.h"

#include <algorithm>

namespace {

// Forms name these classes; the reader finds them in the class registry for
// as long as this library is loaded.
struct TDBRegistration {
  TDBRegistration() { RegisterClasses({TField::StaticClass(), TDataSource::StaticClass()}); }
  ~TDBRegistration() {
    UnRegisterClass(TDataSource::StaticClass());
    UnRegisterClass(TField::StaticClass());
  }
} DBRegistration;

}  // namespace

PTypeInfo TypeInfo_TFieldType() {
  static const TTypeInfo T = MakeEnumTypeInfo(
      "TFieldType", {"ftUnknown", "ftString", "ftInteger", "ftLargeint", "ftBoolean", "ftFloat",
                     "ftDate", "ftTime", "ftDateTime", "ftBlob", "ftMemo"});
  return &T;
}

void DatabaseError(const String& Message, const TComponent* Component) {
  if (!Component) throw EDatabaseError(Message);
  const String Who = Component->GetName().empty() ? Component->ClassName() : Component->GetName();
  throw EDatabaseError(Who + ": " + Message);
}

// TField

TClass TField::StaticClass() {
  // Built at the first call, so the static DBRegistration can ask for it while the library is
  // still being initialized.
  static const TClassMeta Meta =
      TClassBuilder<TField, TComponent>("TField")
          .Prop("FieldName", TypeInfo_String(), &TField::GetFieldName, &TField::SetFieldName)
          .Prop("DataType", TypeInfo_TFieldType(), &TField::GetDataType, &TField::SetDataType,
                ftUnknown)
          .Build();
  return &Meta;
}

TField::TField(TComponent* AOwner) : TComponent(AOwner) {}

// Takes the field out of its data set's list, so the list keeps no pointer to a freed field. The
// loop in ~TDataSet also depends on this to come to an end.
TField::~TField() { SetDataSet(nullptr); }

void TField::SetDataSet(TDataSet* Value) {
  if (Value == FDataSet) return;
  // Joining the new list comes first: should it fail, nothing has changed.
  if (Value) Value->Fields()->Add(this);
  if (FDataSet) FDataSet->Fields()->Remove(this);
  FDataSet = Value;
}

TComponent* TField::GetParentComponent() const { return FDataSet; }

// Null passes the check and takes the field out of its data set. The cast below is valid only
// because any other class has been refused by then.
void TField::SetParentComponent(TComponent* AParent) {
  if (AParent && !AParent->Is<TDataSet>())
    DatabaseError("a field can only be stored in a data set, not in " + AParent->ClassName(), this);
  SetDataSet(static_cast<TDataSet*>(AParent));
}

// TFields

TClass TFields::StaticClass() {
  static const TClassMeta Meta = TClassBuilder<TFields, TObject>("TFields").Build();
  return &Meta;
}

TField* TFields::Fields(int Index) const {
  if (Index < 0 || Index >= Count())
    throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
  return FList[Index];
}

// Nothing keeps two fields from having the same name; the one added first is found.
TField* TFields::FindField(const String& FieldName) const {
  for (TField* F : FList)
    if (SameText(F->GetFieldName(), FieldName)) return F;
  return nullptr;
}

TField* TFields::FieldByName(const String& FieldName) const {
  TField* F = FindField(FieldName);
  if (!F) DatabaseError("Field '" + FieldName + "' not found", FDataSet);
  return F;
}

void TFields::GetFieldNames(TStrings* List) const {
  for (TField* F : FList) List->Add(F->GetFieldName());
}

// Does not look for duplicates: TField::SetDataSet returns early when the data set is unchanged,
// which keeps a field from being listed twice.
void TFields::Add(TField* Field) { FList.push_back(Field); }

void TFields::Remove(TField* Field) { std::erase(FList, Field); }

// TFieldDef, TFieldDefs

TClass TFieldDef::StaticClass() {
  static const TClassMeta Meta =
      TClassBuilder<TFieldDef, TCollectionItem>("TFieldDef")
          .Prop("Name", TypeInfo_String(), &TFieldDef::GetName, &TFieldDef::SetName)
          .Prop("DataType", TypeInfo_TFieldType(), &TFieldDef::GetDataType, &TFieldDef::SetDataType,
                ftUnknown)
          .Build();
  return &Meta;
}

TFieldDef::TFieldDef(TCollection* ACollection) : TCollectionItem(ACollection) {}

String TFieldDef::GetDisplayName() const { return FName.empty() ? ClassName() : FName; }

TClass TFieldDefs::StaticClass() {
  static const TClassMeta Meta = TClassBuilder<TFieldDefs, TCollection>("TFieldDefs").Build();
  return &Meta;
}

TFieldDefs::TFieldDefs(TDataSet* ADataSet)
    : TCollection(TFieldDef::StaticClass(), ADataSet), FDataSet(ADataSet) {}

TFieldDef* TFieldDefs::Add(const String& Name, TFieldType DataType) {
  // The cast relies on the constructor having given TFieldDef to TCollection as the class of its
  // items.
  auto* Def = static_cast<TFieldDef*>(TCollection::Add());
  Def->SetName(Name);
  Def->SetDataType(DataType);
  return Def;
}

TFieldDef* TFieldDefs::Items(int Index) const {
  return static_cast<TFieldDef*>(TCollection::Items(Index));
}

int TFieldDefs::IndexOf(const String& Name) const {
  for (int I = 0; I < Count(); ++I)
    if (SameText(Items(I)->GetName(), Name)) return I;
  return -1;
}

TFieldDef* TFieldDefs::Find(const String& Name) const {
  const int I = IndexOf(Name);
  if (I < 0) DatabaseError("Field '" + Name + "' not found", FDataSet);
  return Items(I);
}

void TFieldDefs::GetItemNames(TStrings* List) const {
  for (int I = 0; I < Count(); ++I) List->Add(Items(I)->GetName());
}

// TDataSet

TClass TDataSet::StaticClass() {
  static const TClassMeta Meta = TClassBuilder<TDataSet, TComponent>("TDataSet").Build();
  return &Meta;
}

// Holds both lists behind one pointer, so a data set that is never asked for them carries no more
// than that pointer.
struct TDataSet::TFieldLists {
  explicit TFieldLists(TDataSet* DataSet) : Fields(DataSet), Defs(DataSet) {}
  TFields Fields;
  TFieldDefs Defs;
};

TDataSet::TDataSet(TComponent* AOwner) : TComponent(AOwner) {}

// Deletes from the end, whoever owns the fields: with three, indexes 2, 1 and 0. Each field's
// destructor reaches back into this list through SetDataSet, which works because the member FLists
// is destroyed only after this body has run.
TDataSet::~TDataSet() {
  // Each field leaves the list as it goes.
  while (FLists && FLists->Fields.Count() > 0)
    delete FLists->Fields.Fields(FLists->Fields.Count() - 1);
}

// Makes the lists even from a const method, hence the mutable member and the const_cast: the lists
// keep a non-const pointer to their data set. Code that merely wants to know whether there are
// fields tests FLists itself, as GetFieldNames does, and so creates nothing.
TDataSet::TFieldLists& TDataSet::Lists() const {
  if (!FLists) FLists = std::make_unique<TFieldLists>(const_cast<TDataSet*>(this));
  return *FLists;
}

TFields* TDataSet::Fields() const { return &Lists().Fields; }

TFieldDefs* TDataSet::FieldDefs() const { return &Lists().Defs; }

void TDataSet::GetFieldNames(TStrings* List) {
  if (FLists && FLists->Fields.Count() > 0) {
    List->Clear();
    FLists->Fields.GetFieldNames(List);
    return;
  }
  // Runs before List is cleared, so that an exception from an override leaves the caller's names
  // untouched.
  InitFieldDefs();
  List->Clear();
  FieldDefs()->GetItemNames(List);
}

void TDataSet::InitFieldDefs() {}

void TDataSet::ReadRecords(const TRecordRequest&, TRecords& Into) {
  // Emptied before raising, so a caller that reuses Into does not take records of an earlier look
  // for new ones.
  Into = TRecords();
  DatabaseError("this data set has no records to show", this);
}

// Reports the persistent fields after whatever the base class reports, in list order. A field
// whose owner is not Root is passed over, though it is still in the list.
void TDataSet::GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) const {
  TComponent::GetChildren(Proc, Root);
  if (!FLists) return;
  for (int I = 0; I < FLists->Fields.Count(); ++I) {
    TField* F = FLists->Fields.Fields(I);
    if (F->Owner() == Root) Proc(F);
  }
}

// TDataSource

TClass TDataSource::StaticClass() {
  static const TClassMeta Meta = TClassBuilder<TDataSource, TComponent>("TDataSource")
                                     .Prop("DataSet", TDataSet::StaticClass()->TypeInfo(),
                                           &TDataSource::GetDataSet, &TDataSource::SetDataSet)
                                     .Build();
  return &Meta;
}

TDataSource::TDataSource(TComponent* AOwner) : TComponent(AOwner) {}

// Withdraws the free notification, so the data set does not later notify a data source that is
// gone.
TDataSource::~TDataSource() { SetDataSet(nullptr); }

// The old data set is told while FDataSet still points to it. Registering with the new one is what
// brings the call to Notification when that data set is freed; without it the pointer would
// dangle.
void TDataSource::SetDataSet(TDataSet* Value) {
  if (Value == FDataSet) return;
  if (FDataSet) FDataSet->RemoveFreeNotification(this);
  FDataSet = Value;
  if (FDataSet) FDataSet->FreeNotification(this);
}

void TDataSource::Notification(TComponent* AComponent, TOperation Operation) {
  // Clears the pointer directly instead of through SetDataSet, which would call back into the data
  // set being removed. The removal of other components leaves the reference alone.
  if (Operation == opRemove && AComponent == FDataSet) FDataSet = nullptr;
  TComponent::Notification(AComponent, Operation);
}
