// The data-bound item source: fills a planner's items from the data set
// behind a data source, one record per item, through the named fields.
#pragma once

#include "db/DB.h"
#include "plannerrt/IWWebPlanner.h"

class TORXIWDBItemSource : public TPlannerItemSource {
 public:
  explicit TORXIWDBItemSource(TComponent* AOwner) : TPlannerItemSource(AOwner) {}
  RTL_CLASS_METADATA()

  // The data source, or null when none is set.
  TDataSource* GetDataSource() const { return FDataSource; }
  void SetDataSource(TDataSource* Value);

  const String& GetStartTimeField() const { return FStartTimeField; }
  void SetStartTimeField(const String& Value) { FStartTimeField = Value; }
  const String& GetEndTimeField() const { return FEndTimeField; }
  void SetEndTimeField(const String& Value) { FEndTimeField = Value; }
  const String& GetKeyField() const { return FKeyField; }
  void SetKeyField(const String& Value) { FKeyField = Value; }
  const String& GetNotesField() const { return FNotesField; }
  void SetNotesField(const String& Value) { FNotesField = Value; }
  const String& GetSubjectField() const { return FSubjectField; }
  void SetSubjectField(const String& Value) { FSubjectField = Value; }
  const String& GetResourceField() const { return FResourceField; }
  void SetResourceField(const String& Value) { FResourceField = Value; }

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  TDataSource* FDataSource = nullptr;
  String FStartTimeField;
  String FEndTimeField;
  String FKeyField;
  String FNotesField;
  String FSubjectField;
  String FResourceField;
};
