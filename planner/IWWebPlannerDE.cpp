/*
 * Lets the designer edit a planner's items, field names and background picture. Field names are
 * reached from the selected item source through its data source to the data set, and are then
 * passed to the host one by one. A picture goes from the chosen file into a temporary object and
 * is copied into the property's own picture once the size checks have passed. The designer is told
 * of a change as the last step, so a step that throws leaves it uninformed.
 */
#include "planner/IWWebPlannerDE.h"

#include <filesystem>
#include <memory>

#include "db/DB.h"
#include "plannerrt/IWDBWebPlanner.h"
#include "rtl/Streaming.h"
#include "rtl/SysInit.h"
#include "rtl/SysUtils.h"
#include "vcl/ExtDlgs.h"

namespace {
TUnitInitCount InitCount;
}

extern "C" {

void IWWebPlannerDE_Initialization() { InitCount.Startup(); }
void IWWebPlannerDE_Finalization() { InitCount.Shutdown(); }

}  // extern "C"

// TIWWebPlannerEditor

TClass TIWWebPlannerEditor::StaticClass() {
  static const TClassMeta Meta =
      TClassBuilder<TIWWebPlannerEditor, TDefaultEditor>("TIWWebPlannerEditor").Build();
  return &Meta;
}

void TIWWebPlannerEditor::EditProperty(const IProperty& Prop, bool& Continue) {
  if (CompareText(Prop.GetName(), "ITEMS") == 0) {
    Prop.Edit();
    Continue = false;
  }
}

// TPlannerFieldNameProperty

TClass TPlannerFieldNameProperty::StaticClass() {
  static const TClassMeta Meta =
      TClassBuilder<TPlannerFieldNameProperty, TStringProperty>("TPlannerFieldNameProperty")
          .Build();
  return &Meta;
}

TPropertyAttributes TPlannerFieldNameProperty::GetAttributes() const {
  return {paValueList, paSortList};
}

void TPlannerFieldNameProperty::GetValues(const TGetStrProc& Proc) const {
  TDataSource* DataSource = As<TORXIWDBItemSource>(GetComponent(0))->GetDataSource();
  if (!DataSource) return;
  TDataSet* DataSet = DataSource->GetDataSet();
  if (!DataSet) return;
  // The names are collected before the first call of Proc, so a data set that raises while listing
  // its fields leaves the host without a partial list.
  auto Names = std::make_unique<TStringList>();
  DataSet->GetFieldNames(Names.get());
  const int Count = Names->Count();
  for (int I = 0; I < Count; ++I) Proc(Names->Get(I));
}

// TORXIWPlanImageProperty

namespace {
const char* const PictureFilter =
    "All (*.jpg;*.jpeg;*.gif;*.bmp)|*.jpg;*.jpeg;*.gif;*.bmp|JPEG Image File (*.jpg)|*.jpg|"
    "JPEG Image File (*.jpeg)|*.jpeg|GIF files (*.gif)|*.gif|Bitmap files (*.bmp)|*.bmp|";

// A picture is stored in the form file as one binary value, which the form
// reader refuses beyond MaxFormBinary; a larger file would be saved into a
// form that can no longer be opened.
void RefuseUnstorable(const String& FileName, uintmax_t Size) {
  // A size equal to MaxFormBinary still passes; one byte more is refused.
  if (Size > MaxFormBinary)
    throw EInvalidGraphic("Cannot load picture from \"" + FileName +
                          "\": the file is too large to be stored in a form (" + IntToStr(Size) +
                          " bytes, at most " + IntToStr(MaxFormBinary) + ")");
}

}  // namespace

TClass TORXIWPlanImageProperty::StaticClass() {
  static const TClassMeta Meta =
      TClassBuilder<TORXIWPlanImageProperty, TClassProperty>("TORXIWPlanImageProperty").Build();
  return &Meta;
}

TIPicture* TORXIWPlanImageProperty::Picture() const {
  // The property's ordinal value is the address of the picture object, so Edit and SetValue work
  // on the planner's own picture.
  return As<TIPicture>(reinterpret_cast<TObject*>(GetOrdValue()));
}

void TORXIWPlanImageProperty::Edit() const {
  TClassProperty::Edit();
  auto Dialog = std::make_unique<TOpenPictureDialog>(nullptr);
  Dialog->SetFilter(PictureFilter);
  if (!Dialog->Execute()) return;
  const String FileName = Dialog->FileName();
  // Refused before reading when the size shows it already; a file that grew
  // meanwhile is caught on the bytes read, before the picture changes.
  std::error_code Error;
  const uintmax_t Size = std::filesystem::is_regular_file(FileName, Error)
                             ? std::filesystem::file_size(FileName, Error)
                             : 0;
  // A failing file_size returns the largest uintmax_t, which would be reported as a file too
  // large. With Error set the check is skipped and LoadFromFile meets the problem itself. Anything
  // that is not a regular file counts as size 0 and passes too.
  if (!Error) RefuseUnstorable(FileName, Size);
  // Loading into a local picture keeps the planner's picture intact when the load or the second
  // size check throws.
  TIPicture Loaded;
  Loaded.LoadFromFile(FileName);
  RefuseUnstorable(FileName, Loaded.Data().size());
  Picture()->Assign(&Loaded);
  Designer()->Modified();
}

TPropertyAttributes TORXIWPlanImageProperty::GetAttributes() const { return {paDialog}; }

String TORXIWPlanImageProperty::GetValue() const {
  return Picture()->IsEmpty() ? "(None)" : "(TPicture)";
}

void TORXIWPlanImageProperty::SetValue(const String& Value) const {
  TClassProperty::SetValue(Value);
  if (!Value.empty()) return;
  Picture()->Assign(nullptr);
  Designer()->Modified();
}
