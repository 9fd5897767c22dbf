/*
 * The readers share one lookup and take a value only when it is of the kind they ask for. The
 * setter looks first, and asks for the list to change only when the value differs.
 */
#include "rtl/KeptProperties.h"

const TFormProperty* KeptProperty(const TPersistent* P, const String& Name) {
  const TKeptFormProperties* K = P->KeptFormProperties();
  if (!K) return nullptr;
  for (auto It = K->Properties.rbegin(); It != K->Properties.rend(); ++It)
    if (SameText(It->Name(), Name)) return &*It;
  return nullptr;
}

bool KeptInteger(const TPersistent* P, const String& Name, Integer& Value) {
  const TFormProperty* K = KeptProperty(P, Name);
  // On failure Value stays as the caller set it; 2147483648 is refused, not wrapped negative by
  // the cast.
  if (!K || K->Value.Kind != fvInteger || K->Value.Int < INT32_MIN || K->Value.Int > INT32_MAX)
    return false;
  Value = static_cast<Integer>(K->Value.Int);
  return true;
}

String KeptString(const TPersistent* P, const String& Name) {
  const TFormProperty* K = KeptProperty(P, Name);
  return K && K->Value.Kind == fvString ? K->Value.Text.str() : String();
}

String KeptIdent(const TPersistent* P, const String& Name) {
  const TFormProperty* K = KeptProperty(P, Name);
  return K && K->Value.Kind == fvIdent ? K->Value.Text.str() : String();
}

void SetKeptInteger(TPersistent* P, const String& Name, Integer Value) {
  if (const TFormProperty* K = KeptProperty(P, Name);
      K && K->Value.Kind == fvInteger && K->Value.Int == Value)
    return;
  std::vector<TFormProperty>& Ps = P->KeepFormProperties().Properties.Own();
  // From the back, as in KeptProperty: of Left = 8 and a later Left = 9, the second changes, which
  // readers find.
  for (auto It = Ps.rbegin(); It != Ps.rend(); ++It)
    if (SameText(It->Name(), Name)) {
      // Clears what another kind left, such as a string's Text.
      It->Value = TFormValue();
      It->Value.Kind = fvInteger;
      It->Value.Int = Value;
      return;
    }
  TFormProperty K;
  K.Path = Name;
  K.Value.Kind = fvInteger;
  K.Value.Int = Value;
  Ps.push_back(std::move(K));
}
