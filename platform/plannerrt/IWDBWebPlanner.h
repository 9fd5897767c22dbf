// The data-bound item source: fills a planner's items from the data set
// behind a data source, one record per item, through the named fields.
#pragma once

#include "db/DB.h"
#include "plannerrt/IWWebPlanner.h"
#include "plannerrt/PlannerRtApi.h"

class PD_PLANNERRT_API TORXIWDBItemSource : public TPlannerItemSource {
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

  // The bounds of a read at design time; not published: settings of the
  // designer, not of the form.
  int GetDesignMaxRows() const { return FDesignMaxRows; }
  void SetDesignMaxRows(int Value) { FDesignMaxRows = Value; }
  int GetDesignTimeBudgetMs() const { return FDesignTimeBudgetMs; }
  void SetDesignTimeBudgetMs(int Value) { FDesignTimeBudgetMs = Value; }

  // One item per record of the data set behind the data source, at most
  // DesignMaxRows of them, read in at most DesignTimeBudgetMs: the start
  // and end times through RecordTimeText (RecordTime.h), subject, notes and
  // key as text, the resource as its number when every record's is a whole
  // number, otherwise as positions in the order its values first appear. A
  // field left empty, or a null value, leaves that part of the item empty.
  // A record whose start or end does not read as a time is skipped; the
  // skipped records are counted, one message per field. A data set that
  // cannot be read is one message and no items; a named field the data set
  // lacks is one message and leaves that part empty.
  void ReadDesignItems(TPlannerItems& Items, std::vector<String>& Messages) const override;
  // The source, its data source and that one's data set.
  bool ReadsFrom(const std::function<bool(const TPersistent*)>& Changed) const override;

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
  int FDesignMaxRows = 2000;
  int FDesignTimeBudgetMs = 250;
};
