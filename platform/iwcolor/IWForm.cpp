/*
 * Registers the web form class for the form reader and publishes the page's size, color and title
 * as properties. The size properties are bound to the setters, so CheckSize guards values from a
 * form file and from code alike.
 */
#include "iwcolor/IWForm.h"

namespace {

// Form files name their root class; the reader finds it here for as long as
// the library is loaded.
class TClassRegistrar {
 public:
  TClassRegistrar() { RegisterClass(TIWWebForm::StaticClass()); }
  ~TClassRegistrar() { UnRegisterClass(TIWWebForm::StaticClass()); }
  TClassRegistrar(const TClassRegistrar&) = delete;
  TClassRegistrar& operator=(const TClassRegistrar&) = delete;
};
const TClassRegistrar Registrar;

// Runs before the setter stores, so a refused value leaves the old size in place: 0 raises, 1 is
// the smallest accepted.
void CheckSize(const char* What, Integer Value) {
  if (Value < 1)
    throw EInvalidOperation(String("A web form's ") + What + " must be at least 1, not " +
                            IntToStr(Value));
}

}  // namespace

TClass TIWWebForm::StaticClass() {
  using C = TIWWebForm;
  // The defaults 640, 480 and 0xFFFFFF repeat the field initialisers in the class and must change
  // together with them.
  static const TClassMeta Meta =
      TClassBuilder<C, TComponent>("TIWWebForm")
          .Prop("Width", TypeInfo_Integer(), &C::GetWidth, &C::SetWidth, 640)
          .Prop("Height", TypeInfo_Integer(), &C::GetHeight, &C::SetHeight, 480)
          .Prop("Color", TypeInfo_TIWColor(), &C::GetColor, &C::SetColor, 0xFFFFFF)
          .Prop("Title", TypeInfo_String(), &C::GetTitle, &C::SetTitle)
          .Build();
  return &Meta;
}

void TIWWebForm::SetWidth(Integer Value) {
  CheckSize("width", Value);
  FWidth = Value;
}

void TIWWebForm::SetHeight(Integer Value) {
  CheckSize("height", Value);
  FHeight = Value;
}
