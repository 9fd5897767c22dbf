/*
 * Turns a value from a data set into the text of an item's time. RecordTimeText chooses by the
 * value's kind: numbers go to UnixText, while text is offered first to the planner's own reader,
 * then taken as Unix seconds if it is all digits, then parsed by DateTimeText. The last two paths
 * meet in Written, which formats a count of seconds since 1970 in UTC. The parsing helpers share a
 * position, At, that moves forward as characters are accepted.
 */
#include "plannerrt/RecordTime.h"

#include <cmath>

#include "plannerrt/IWWebPlannerPaint.h"

namespace {

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar, and
// back.
Int64 DaysFromCivil(Int64 Y, int M, int D) {
  // Years are counted from March, so a leap day falls at the end of its year and shifts no later
  // month.
  Y -= M <= 2;
  const Int64 Era = (Y >= 0 ? Y : Y - 399) / 400;
  const Int64 YearOfEra = Y - Era * 400;
  const Int64 DayOfYear = (153 * (M + (M > 2 ? -3 : 9)) + 2) / 5 + D - 1;
  const Int64 DayOfEra = YearOfEra * 365 + YearOfEra / 4 - YearOfEra / 100 + DayOfYear;
  // 1970-01-01 counts as year 1969, day 306: era 4 gives 584388, the day of the era is 135080, and
  // their sum less 719468 is 0.
  return Era * 146097 + DayOfEra - 719468;
}

void CivilFromDays(Int64 Z, Int64& Y, int& M, int& D) {
  Z += 719468;
  const Int64 Era = (Z >= 0 ? Z : Z - 146096) / 146097;
  const Int64 DayOfEra = Z - Era * 146097;
  // The corrections take out leap days before dividing. Day 146096, the last of an era, becomes
  // 145999 and gives year 399, where a plain division would give 400.
  const Int64 YearOfEra = (DayOfEra - DayOfEra / 1460 + DayOfEra / 36524 - DayOfEra / 146096) / 365;
  const Int64 DayOfYear = DayOfEra - (365 * YearOfEra + YearOfEra / 4 - YearOfEra / 100);
  const Int64 MP = (5 * DayOfYear + 2) / 153;
  D = static_cast<int>(DayOfYear - (153 * MP + 2) / 5 + 1);
  M = static_cast<int>(MP < 10 ? MP + 3 : MP - 9);
  Y = YearOfEra + Era * 400 + (M <= 2);
}

// Seconds of 0000-01-01 and of 9999-12-31 23:59:59, the dates written with
// four digits.
const Int64 FirstSecond = DaysFromCivil(0, 1, 1) * 86400;
const Int64 LastSecond = DaysFromCivil(9999, 12, 31) * 86400 + 86399;

void Append(String& Text, Int64 Value, int Digits) {
  String Part = std::to_string(Value);
  if (static_cast<int>(Part.size()) < Digits) Part.insert(0, Digits - Part.size(), '0');
  Text += Part;
}

// Seconds within the four-digit years, written as RecordTimeText says.
String Written(Int64 Seconds, bool WithDate, bool WithSeconds) {
  // Rounds down, as plain division rounds toward zero: second -1 is day -1 with 86399 left, so
  // 23:59:59 on 1969-12-31.
  const Int64 Days = Seconds >= 0 ? Seconds / 86400 : (Seconds - 86399) / 86400;
  const Int64 OfDay = Seconds - Days * 86400;
  String Text;
  if (WithDate) {
    Int64 Y = 0;
    int M = 0, D = 0;
    CivilFromDays(Days, Y, M, D);
    Append(Text, Y, 4);
    Text += '-';
    Append(Text, M, 2);
    Text += '-';
    Append(Text, D, 2);
    Text += ' ';
  }
  Append(Text, OfDay / 3600, 2);
  Text += ':';
  Append(Text, OfDay / 60 % 60, 2);
  if (WithSeconds) {
    Text += ':';
    Append(Text, OfDay % 60, 2);
  }
  return Text;
}

bool UnixText(Int64 Seconds, String& Text) {
  if (Seconds < FirstSecond || Seconds > LastSecond) return false;
  // 60 is written "1970-01-01 00:01", and 90 "1970-01-01 00:01:30".
  Text = Written(Seconds, true, Seconds % 60 != 0);
  return true;
}

// Reads Digits digits at At into Value; true when all are there and Value
// is at most Max.
bool Number(const String& S, size_t& At, size_t Digits, int Max, int& Value) {
  Value = 0;
  for (size_t I = 0; I < Digits; ++I, ++At) {
    if (At >= S.size() || S[At] < '0' || S[At] > '9') return false;
    Value = Value * 10 + (S[At] - '0');
  }
  return Value <= Max;
}

bool Skip(const String& S, size_t& At, char C) {
  if (At >= S.size() || S[At] != C) return false;
  ++At;
  return true;
}

bool AllDigits(const String& S) {
  const size_t From = !S.empty() && S[0] == '-' ? 1 : 0;
  // Refuses a lone minus sign, and keeps to 18 digits, which always fit an Int64.
  if (S.size() == From || S.size() - From > 18) return false;
  for (size_t I = From; I < S.size(); ++I)
    if (S[I] < '0' || S[I] > '9') return false;
  return true;
}

// SQLite's date and time text, as RecordTimeText describes it.
bool DateTimeText(const String& S, String& Text) {
  size_t At = 0;
  int Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0;
  bool WithDate = false, WithTime = false, WithSeconds = false;
  if (S.size() >= 10 && S[4] == '-') {
    if (!Number(S, At, 4, 9999, Year) || !Skip(S, At, '-') || !Number(S, At, 2, 12, Month) ||
        !Skip(S, At, '-') || !Number(S, At, 2, 31, Day) || Month == 0 || Day == 0)
      return false;
    WithDate = true;
    if (At < S.size() && (S[At] == ' ' || S[At] == 'T')) ++At;
  }
  // The length test comes first so that S[At + 2] exists. Text that is no time here is left for
  // the end check to refuse.
  if (At + 5 <= S.size() && S[At + 2] == ':') {
    if (!Number(S, At, 2, 23, Hour) || !Skip(S, At, ':') || !Number(S, At, 2, 59, Minute))
      return false;
    WithTime = true;
    if (Skip(S, At, ':')) {
      if (!Number(S, At, 2, 59, Second)) return false;
      WithSeconds = true;
      if (Skip(S, At, '.'))
        while (At < S.size() && S[At] >= '0' && S[At] <= '9') ++At;
    }
  }
  if (!WithDate && !WithTime) return false;
  int Offset = 0;  // minutes east of UTC
  if (At < S.size() && (S[At] == 'Z' || S[At] == 'z')) {
    ++At;
  } else if (WithTime && At < S.size() && (S[At] == '+' || S[At] == '-')) {
    const int Sign = S[At++] == '+' ? 1 : -1;
    int ZoneHour = 0, ZoneMinute = 0;
    if (!Number(S, At, 2, 14, ZoneHour) || !Skip(S, At, ':') || !Number(S, At, 2, 59, ZoneMinute))
      return false;
    Offset = Sign * (ZoneHour * 60 + ZoneMinute);
  }
  if (At != S.size()) return false;
  const Int64 Days = WithDate ? DaysFromCivil(Year, Month, Day) : 0;
  // A zone east of UTC is ahead of it, so its offset is subtracted: 01:00+02:00 becomes 23:00 of
  // the day before.
  Int64 Seconds = Days * 86400 + Hour * 3600 + Minute * 60 + Second - Offset * 60;
  // Without a date the time wraps within one day: -3600 becomes 82800, or 23:00. Adding 86400 is
  // needed because the remainder of a negative number is negative.
  if (!WithDate) Seconds = ((Seconds % 86400) + 86400) % 86400;
  // Checked after the zone is applied, which can carry a date past either end.
  if (WithDate && (Seconds < FirstSecond || Seconds > LastSecond)) return false;
  Text = Written(Seconds, WithDate, WithSeconds);
  return true;
}

}  // namespace

// Text is cleared first and set only on success, so it is empty whenever the result is false.
bool RecordTimeText(const TRecordValue& Value, String& Text) {
  Text.clear();
  switch (Value.Kind) {
    case TRecordValue::vkNull:
      return true;
    case TRecordValue::vkInteger:
      return UnixText(Value.Integer, Text);
    case TRecordValue::vkFloat:
      // Tested before the cast, which is undefined for a real outside Int64's range.
      if (!std::isfinite(Value.Float) || std::fabs(Value.Float) > 1e15) return false;
      return UnixText(static_cast<Int64>(std::floor(Value.Float)), Text);
    case TRecordValue::vkText:
      break;
  }
  const String& Given = Value.Text;
  // Compared as unsigned, since bytes above 127 could otherwise be negative and pass for blanks.
  // Only padded text is copied.
  const bool Padded = !Given.empty() && (static_cast<unsigned char>(Given.front()) <= ' ' ||
                                         static_cast<unsigned char>(Given.back()) <= ' ');
  const String Trimmed = Padded ? Trim(Given) : String();
  const String& S = Padded ? Trimmed : Given;
  if (S.empty()) return true;
  Integer Ignored = 0;
  if (PlannerTimeOfDay(S, Ignored)) {
    Text = S;
    return true;
  }
  if (AllDigits(S)) return UnixText(StrToInt64(S), Text);
  return DateTimeText(S, Text);
}
