// How a value read from a data set becomes the text of an item's time.
#pragma once

#include "db/DB.h"
#include "plannerrt/PlannerRtApi.h"

// Sets Text to the item time Value stands for and returns true, or returns
// false when Value is not empty and does not read as a time. Read are:
// - what the planner itself reads ("2026-03-02 09:30", "09:30:15"), kept
//   as it is;
// - SQLite's date and time text: "YYYY-MM-DD", optionally followed by " " or
//   "T" and a time; a time "HH:MM", "HH:MM:SS" or "HH:MM:SS.SSS"; then
//   optionally a zone ("Z", "+HH:MM", "-HH:MM"), turned into UTC; written
//   as "YYYY-MM-DD HH:MM" (or "HH:MM"), with ":SS" when seconds were given;
// - Unix seconds, as an integer, a real (its fraction dropped) or text of
//   digits: "YYYY-MM-DD HH:MM" in UTC, with ":SS" when they are not zero.
// A null value or empty text is an empty time.
PD_PLANNERRT_API bool RecordTimeText(const TRecordValue& Value, String& Text);
