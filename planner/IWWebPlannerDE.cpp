#include "planner/IWWebPlannerDE.h"

#include <memory>

#include "db/DB.h"
#include "plannerrt/IWDBWebPlanner.h"
#include "rtl/SysInit.h"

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
  auto Names = std::make_unique<TStringList>();
  DataSet->GetFieldNames(Names.get());
  const int Count = Names->Count();
  for (int I = 0; I < Count; ++I) Proc(Names->Get(I));
}
