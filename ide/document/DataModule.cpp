/*
 * Supplies the runtime class metadata for TDataModule.
 */
#include "ide/document/DataModule.h"

TClass TDataModule::StaticClass() {
  // Static, so the returned pointer outlives the call.
  static const TClassMeta Meta = TClassBuilder<TDataModule, TComponent>("TDataModule").Build();
  return &Meta;
}
