/*
 * Works out what a form's model costs in memory and sets the limit at which a read gives up. The
 * cost functions build on one another, from text to value to property, and a value's cost descends
 * into its lists and collection items. A budget fixes its limit when it is constructed, so a later
 * SetMaxFormMemory does not move the limit of a read under way.
 */
#include "rtl/FormBudget.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "rtl/Streaming.h"

namespace {

std::atomic<size_t> MaxMemory{DefaultMaxFormMemory};

// "2 GiB", "61 MiB", "1.9 MiB", "200 KiB", "100 bytes".
String SizeText(size_t Bytes) {
  for (const auto& [Shift, Unit] : {std::pair{30, " GiB"}, {20, " MiB"}, {10, " KiB"}}) {
    const size_t One = size_t{1} << Shift;
    if (Bytes < One) continue;
    // Rounds to the nearest tenth in whole numbers: 2,000,000 bytes give (20,000,000 + 524,288) /
    // 1,048,576 = 19, shown as "1.9 MiB".
    const size_t Tenths = (Bytes * 10 + One / 2) / One;
    String Text = IntToStr(static_cast<Int64>(Tenths / 10));
    if (Tenths < 100 && Tenths % 10 != 0) Text += "." + IntToStr(static_cast<Int64>(Tenths % 10));
    return Text + Unit;
  }
  return IntToStr(static_cast<Int64>(Bytes)) + " bytes";
}

}  // namespace

size_t MaxFormMemory() { return MaxMemory.load(std::memory_order_relaxed); }
void SetMaxFormMemory(size_t Bytes) { MaxMemory.store(Bytes, std::memory_order_relaxed); }

size_t FormTextCost(const TFormString& Text) { return Text.HeapSize(); }

size_t FormOwnValueCost(const TFormValue& Value) {
  const bool Parts = Value.Kind == fvSet || Value.Kind == fvList || Value.Kind == fvCollection;
  return sizeof(TFormValue) + FormTextCost(Value.Text) + (Parts ? sizeof(TFormParts) : 0);
}

size_t FormValueCost(const TFormValue& Value) {
  size_t Cost = FormOwnValueCost(Value);
  for (const TFormString& E : Value.Elements()) Cost += sizeof(TFormString) + FormTextCost(E);
  for (const TFormValue& V : Value.List()) Cost += FormValueCost(V);
  for (const TFormItem& Item : Value.Items()) {
    Cost += sizeof(TFormItem);
    for (const TFormProperty& P : Item.Properties) Cost += FormPropertyCost(P);
  }
  return Cost;
}

size_t FormPropertyCost(const TFormProperty& Property) {
  // The property's record already contains its value's record, which FormValueCost counts too, so
  // one of them is taken off.
  return sizeof(TFormProperty) - sizeof(TFormValue) + FormTextCost(Property.Path) +
         FormValueCost(Property.Value);
}

// A small source is budgeted as if it had MinFormCostBase bytes, and the ceiling wins over a
// larger product.
TFormBudget::TFormBudget(size_t Size, const String& SourceName)
    : FSource(SourceName),
      FSize(Size),
      FLimit(std::min(MaxFormMemory(), std::max(Size, MinFormCostBase) * MaxFormCostFactor)) {}

void TFormBudget::Refuse() const {
  const bool ByTotal = FLimit == MaxFormMemory();
  throw EReadError(FSource + " is too large to open: " + IntToStr(static_cast<Int64>(FObjects)) +
                   " components, " + IntToStr(static_cast<Int64>(FValues)) + " values (at most " +
                   SizeText(FLimit) +
                   (ByTotal ? String(" in all") : " for its " + SizeText(FSize)) + ")");
}
