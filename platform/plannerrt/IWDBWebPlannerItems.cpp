// The data-bound item source's items at design time.
#include <limits>
#include <new>
#include <unordered_map>

#include "plannerrt/IWDBWebPlanner.h"
#include "plannerrt/RecordTime.h"

namespace {

// The order of the fields in the request.
enum { StartField, EndField, KeyField, NotesField, SubjectField, ResourceField, FieldCount };

// Tells whether a resource value fits an Integer exactly, and gives the number. ReadDesignItems
// calls it once per record as a test and again to fetch the value.
bool WholeNumber(const TRecordValue& V, Integer& Number) {
  constexpr Int64 Low = std::numeric_limits<Integer>::min();
  constexpr Int64 High = std::numeric_limits<Integer>::max();
  switch (V.Kind) {
    case TRecordValue::vkNull:
      // Null counts as a whole number, so one empty resource does not push the entire column into
      // numbering by first appearance.
      Number = 0;
      return true;
    case TRecordValue::vkInteger:
      if (V.Integer < Low || V.Integer > High) return false;
      Number = static_cast<Integer>(V.Integer);
      return true;
    case TRecordValue::vkFloat:
      // The negated range test also refuses NaN, and it stands before the cast because converting
      // an out-of-range value is undefined. So 3.0 gives 3, while 3.5 and 1e30 are refused.
      if (!(V.Float >= Low && V.Float <= High) || V.Float != static_cast<Integer>(V.Float))
        return false;
      Number = static_cast<Integer>(V.Float);
      return true;
    case TRecordValue::vkText:
      return TryStrToInt(V.Text, Number);
  }
  return false;
}

String Counted(int N, const char* One, const char* Many) {
  return IntToStr(N) + " " + (N == 1 ? One : Many);
}

String NameOf(const TComponent* C) { return C->GetName().empty() ? C->ClassName() : C->GetName(); }

}  // namespace

void TORXIWDBItemSource::ReadDesignItems(TPlannerItems& Items,
                                         std::vector<String>& Messages) const {
  Items.Clear();
  TDataSet* DataSet = FDataSource ? FDataSource->GetDataSet() : nullptr;
  if (!DataSet) return;
  const String* Names[FieldCount] = {&FStartTimeField, &FEndTimeField, &FKeyField,
                                     &FNotesField,     &FSubjectField, &FResourceField};
  TRecordRequest Request;
  // Empty names are sent too, so that each column keeps the place its enum value gives it.
  for (const String* Name : Names) Request.Fields.push_back(*Name);
  Request.MaxRows = FDesignMaxRows;
  Request.TimeBudgetMs = FDesignTimeBudgetMs;
  // A failure in here becomes a message and an empty list, never a partial one. The bad_alloc
  // handler stands first because std::exception, its base, would catch it too.
  try {
    TRecords Records;
    DataSet->ReadRecords(Request, Records);
    // The loops below index by RowCount alone, so the shape is checked first: 3 rows need 3 * 6 =
    // 18 values. The negative test precedes the cast, which would turn -1 into a huge count.
    if (Records.Columns.size() != FieldCount || Records.RowCount < 0 ||
        Records.Values.size() != static_cast<size_t>(Records.RowCount) * FieldCount)
      throw EDatabaseError(NameOf(DataSet) + ": the records do not have the fields asked for");
    for (int F = 0; F < FieldCount; ++F)
      if (!Names[F]->empty() && Records.Columns[F] < 0)
        Messages.push_back(*Names[F] + " is not a field of " + NameOf(DataSet));

    // The column is judged as a whole before any item is made, since a single other value changes
    // the numbering of all. Records skipped later for their times count here too.
    bool Numbered = true;
    for (int R = 0; Numbered && R < Records.RowCount; ++R) {
      Integer Ignored = 0;
      Numbered = WholeNumber(Records.Values[R * FieldCount + ResourceField], Ignored);
    }
    std::unordered_map<String, Integer> Positions;  // first seen, first position

    // Indexed by StartField and EndField, which must stay 0 and 1. A record with both times
    // unreadable counts under the start alone.
    int Skipped[2] = {0, 0};
    String Start, End;
    for (int R = 0; R < Records.RowCount; ++R) {
      const TRecordValue* Row = &Records.Values[R * FieldCount];
      if (!RecordTimeText(Row[StartField], Start)) {
        ++Skipped[0];
        continue;
      }
      if (!RecordTimeText(Row[EndField], End)) {
        ++Skipped[1];
        continue;
      }
      TPlannerItem* Item = Items.Add();
      Item->SetStartTime(Start);
      Item->SetEndTime(End);
      Item->SetKey(Row[KeyField].Text);
      Item->SetNotes(Row[NotesField].Text);
      Item->SetSubject(Row[SubjectField].Text);
      const TRecordValue& Resource = Row[ResourceField];
      Integer Position = 0;
      // The values 12, Ann, 12 are not all numbers, so they become 0, 1, 0: the map's size is
      // taken before the insertion, and a repeated value keeps its first entry. Null gives 0, the
      // same as the first value.
      if (Numbered)
        WholeNumber(Resource, Position);
      else if (Resource.Kind != TRecordValue::vkNull)
        Position = Positions.try_emplace(Resource.Text, static_cast<Integer>(Positions.size()))
                       .first->second;
      Item->SetResource(Position);
    }
    for (int F : {StartField, EndField})
      if (Skipped[F])
        Messages.push_back(Counted(Skipped[F], "row", "rows") + " skipped: " + *Names[F] +
                           " does not read as a time");
    if (Records.MoreRows)
      Messages.push_back("only the first " + Counted(Records.RowCount, "row", "rows") + " of " +
                         NameOf(DataSet) + " are shown");
  } catch (const std::bad_alloc&) {
    Items.Clear();
    Messages.push_back("not enough memory to read the records of " + NameOf(DataSet));
  } catch (const std::exception& E) {
    Items.Clear();
    Messages.push_back(E.what());
  }
}
