/*
 * Registers the data-bound item source by class, publishes its data source and field names, and
 * keeps its link to the data source valid. SetDataSource asks the data source for a free
 * notification, and Notification drops the shared pointer FDataSource when that component is
 * removed. ReadsFrom follows the same pointer to tell whether a change concerns this source.
 */
#include "plannerrt/IWDBWebPlanner.h"

namespace {

// The form reader creates item sources by class name; the class leaves the
// registry again when the library is unloaded.
class TClassRegistrar {
 public:
  TClassRegistrar() { RegisterClass(TORXIWDBItemSource::StaticClass()); }
  ~TClassRegistrar() { UnRegisterClass(TORXIWDBItemSource::StaticClass()); }
  TClassRegistrar(const TClassRegistrar&) = delete;
  TClassRegistrar& operator=(const TClassRegistrar&) = delete;
};
// StaticClass finishes building its static metadata inside this constructor, so the metadata is
// destroyed after Registrar and is still alive when the class is unregistered.
const TClassRegistrar Registrar;

}  // namespace

TClass TORXIWDBItemSource::StaticClass() {
  using C = TORXIWDBItemSource;
  static const TClassMeta Meta =
      TClassBuilder<C, TPlannerItemSource>("TORXIWDBItemSource")
          .Prop("DataSource", TDataSource::StaticClass()->TypeInfo(), &C::GetDataSource,
                &C::SetDataSource)
          .Prop("StartTimeField", TypeInfo_String(), &C::GetStartTimeField, &C::SetStartTimeField)
          .Prop("EndTimeField", TypeInfo_String(), &C::GetEndTimeField, &C::SetEndTimeField)
          .Prop("KeyField", TypeInfo_String(), &C::GetKeyField, &C::SetKeyField)
          .Prop("NotesField", TypeInfo_String(), &C::GetNotesField, &C::SetNotesField)
          .Prop("SubjectField", TypeInfo_String(), &C::GetSubjectField, &C::SetSubjectField)
          .Prop("ResourceField", TypeInfo_String(), &C::GetResourceField, &C::SetResourceField)
          .Build();
  return &Meta;
}

void TORXIWDBItemSource::SetDataSource(TDataSource* Value) {
  if (Value == FDataSource) return;
  // Withdrawn while FDataSource still names the old source; after the assignment it could no
  // longer be reached from here.
  if (FDataSource) FDataSource->RemoveFreeNotification(this);
  FDataSource = Value;
  if (FDataSource) FDataSource->FreeNotification(this);
}

bool TORXIWDBItemSource::ReadsFrom(const std::function<bool(const TPersistent*)>& Changed) const {
  if (TPlannerItemSource::ReadsFrom(Changed)) return true;
  // A missing link ends the chain with false: first no data source, then no data set behind it.
  if (!FDataSource) return false;
  if (Changed(FDataSource)) return true;
  const TDataSet* DataSet = FDataSource->GetDataSet();
  return DataSet && Changed(DataSet);
}

void TORXIWDBItemSource::Notification(TComponent* AComponent, TOperation Operation) {
  TPlannerItemSource::Notification(AComponent, Operation);
  // Without this the pointer would dangle once the data source is destroyed; ReadDesignItems takes
  // null as having no source.
  if (Operation == opRemove && AComponent == FDataSource) FDataSource = nullptr;
}
