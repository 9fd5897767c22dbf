/*
 * Builds the type and class metadata through which form streaming can reach the properties,
 * events, methods and fields of a small set of components, and implements their parenting and
 * notification behaviour. Each StaticClass builds its table once, in a function-local static, and
 * hands out the same pointer on later calls. Building a table can call StaticClass of the classes
 * its properties refer to, so those references must not form a cycle. Parent links and child lists
 * are kept in step by TTestControl, while component references depend on free notifications.
 * RegisterFormTestClasses passes the component classes to the registry.
 */
#include "FormTestClasses.h"

#include <algorithm>

namespace {

struct TColorName {
  TTestColor Value;
  const char* Name;
};
constexpr TColorName ColorNames[] = {
    {clBlack, "clBlack"}, {clRed, "clRed"}, {clBtnFace, "clBtnFace"}};

// Scans the table with a comparison that ignores case, so "CLRED" yields clRed. An unknown name
// returns false and leaves Value untouched.
bool IdentToTestColor(const String& Ident, Integer& Value) {
  for (const TColorName& C : ColorNames)
    if (SameText(Ident, C.Name)) {
      Value = C.Value;
      return true;
    }
  return false;
}

// The reverse lookup needs an exact match: 255 gives "clRed", while 1 matches no entry, returns
// false and leaves Ident as it was.
bool TestColorToIdent(Integer Value, String& Ident) {
  for (const TColorName& C : ColorNames)
    if (C.Value == Value) {
      Ident = C.Name;
      return true;
    }
  return false;
}

}  // namespace

PTypeInfo TypeInfo_TShape() {
  static const TTypeInfo T = MakeEnumTypeInfo("TShape", {"shCircle", "shSquare", "shTriangle"});
  return &T;
}

PTypeInfo TypeInfo_TFontStyles() {
  // Static because the set's type info is given this address and outlives the call.
  static const TTypeInfo Element =
      MakeEnumTypeInfo("TFontStyle", {"fsBold", "fsItalic", "fsUnderline"});
  static const TTypeInfo T = MakeSetTypeInfo("TFontStyles", &Element);
  return &T;
}

PTypeInfo TypeInfo_TTestColor() {
  static const TTypeInfo T = MakeIntegerTypeInfo("TTestColor", IdentToTestColor, TestColorToIdent);
  return &T;
}

PTypeInfo TypeInfo_TResizeEvent() {
  static const TTypeInfo T = MakeMethodTypeInfo("TResizeEvent");
  return &T;
}

// TTestFont

TClass TTestFont::StaticClass() {
  // The last argument of Size, Style and Color repeats the field's initial value in the class,
  // such as 8 for Size. Change both together, or the declared default no longer describes a new
  // font.
  static const TClassMeta Meta =
      TClassBuilder<TTestFont, TPersistent>("TTestFont")
          .Prop("Name", TypeInfo_String(), &TTestFont::Name, &TTestFont::Name)
          .Prop("Size", TypeInfo_Integer(), &TTestFont::Size, &TTestFont::Size, 8)
          .Prop("Style", TypeInfo_TFontStyles(), &TTestFont::Style, &TTestFont::Style,
                TFontStyles())
          .Prop("Color", TypeInfo_TTestColor(), &TTestFont::Color, &TTestFont::Color, clBlack)
          .Build();
  return &Meta;
}

void TTestFont::Assign(TPersistent* Source) {
  // The cast gives null for a null Source as well as for another class, and both cases go to the
  // inherited Assign. A font source has its four fields copied, so the two objects stay
  // independent.
  auto* F = dynamic_cast<TTestFont*>(Source);
  if (!F) return TPersistent::Assign(Source);
  Name = F->Name;
  Size = F->Size;
  Style = F->Style;
  Color = F->Color;
}

// TTestHeader

TClass TTestHeader::StaticClass() {
  // Font has a getter but no setter: the header owns its font for life, so a caller changes that
  // object in place and cannot replace it.
  static const TClassMeta Meta =
      TClassBuilder<TTestHeader, TPersistent>("TTestHeader")
          .Prop("Color", TypeInfo_TTestColor(), &TTestHeader::Color, &TTestHeader::Color, clBtnFace)
          .Prop("Height", TypeInfo_Integer(), &TTestHeader::Height, &TTestHeader::Height, 20)
          .Prop("Font", TTestFont::StaticClass()->TypeInfo(), &TTestHeader::GetFont)
          .Build();
  return &Meta;
}

// TTestPicture

TClass TTestPicture::StaticClass() {
  static const TClassMeta Meta = TClassBuilder<TTestPicture, TPersistent>("TTestPicture").Build();
  return &Meta;
}

void TTestPicture::DefineProperties(TFiler& Filer) {
  Filer.DefineBinaryProperty(
      "Data", [this](const std::string& Bytes) { Data = Bytes; }, [this] { return Data; },
      !Data.empty());
}

// TTestTask

TClass TTestTask::StaticClass() {
  // Link needs the metadata of TTestWidget, which is therefore built first. TTestWidget's own
  // table names TCollection and not this class; naming TTestTask there would re-enter a static
  // that is still being initialised.
  static const TClassMeta Meta =
      TClassBuilder<TTestTask, TCollectionItem>("TTestTask")
          .Prop("Subject", TypeInfo_String(), &TTestTask::Subject, &TTestTask::Subject)
          .Prop("Priority", TypeInfo_Integer(), &TTestTask::Priority, &TTestTask::Priority, 0)
          .Prop("Done", TypeInfo_Boolean(), &TTestTask::Done, &TTestTask::Done, false)
          .Prop("Link", TTestWidget::StaticClass()->TypeInfo(), &TTestTask::GetLink,
                &TTestTask::SetLink)
          .Event("OnDone", &TTestTask::OnDone)
          .Build();
  return &Meta;
}

// TTestControl

TClass TTestControl::StaticClass() {
  static const TClassMeta Meta = TClassBuilder<TTestControl, TComponent>("TTestControl").Build();
  return &Meta;
}

TTestControl::~TTestControl() {
  // Children are detached, not deleted. Without this, a child destroyed later would try to erase
  // itself from the list of a dead parent.
  for (TTestControl* Kid : FKids) Kid->FParent = nullptr;
  if (FParent) std::erase(FParent->FKids, this);
}

void TTestControl::SetParentComponent(TComponent* AParent) {
  // Leaving the old parent first keeps the control in one list at most. Setting the same parent
  // again moves it to the end, and a null or a component that is not a TTestControl leaves it
  // without a parent.
  if (FParent) std::erase(FParent->FKids, this);
  FParent = dynamic_cast<TTestControl*>(AParent);
  if (FParent) FParent->FKids.push_back(this);
}

void TTestControl::GetChildren(const std::function<void(TComponent*)>& Proc,
                               TComponent* Root) const {
  TComponent::GetChildren(Proc, Root);
  // Only children owned by Root are reported, in list order, so a child that sits here but belongs
  // to another owner is passed over.
  for (TTestControl* Kid : FKids)
    if (Kid->Owner() == Root) Proc(Kid);
}

void TTestControl::Loaded() {
  // Sampled before the inherited call so that it records the state on entry, whatever that call
  // does to it.
  LoadingSeenInLoaded = ComponentState().Contains(csLoading);
  ++LoadedCalls;
  TComponent::Loaded();
}

// TTestWidget

TClass TTestWidget::StaticClass() {
  // Entries with a single accessor, such as ReadOnlyCount, Header and Items, cannot be assigned
  // through the property. Of the two object properties with a setter, Font copies the value into
  // the widget's own font, while Buddy keeps the pointer itself.
  static const TClassMeta Meta =
      TClassBuilder<TTestWidget, TTestControl>("TTestWidget")
          .Prop("Left", TypeInfo_Integer(), &TTestWidget::Left, &TTestWidget::Left, 0)
          .Prop("Shape", TypeInfo_TShape(), &TTestWidget::Shape, &TTestWidget::Shape, shCircle)
          .Prop("Visible", TypeInfo_Boolean(), &TTestWidget::Visible, &TTestWidget::Visible, true)
          .Prop("Caption", TypeInfo_String(), &TTestWidget::Caption, &TTestWidget::Caption)
          .Prop("Color", TypeInfo_TTestColor(), &TTestWidget::Color, &TTestWidget::Color, clBtnFace)
          .Prop("ReadOnlyCount", TypeInfo_Integer(), &TTestWidget::ReadOnlyCount)
          .Prop("Font", TTestFont::StaticClass()->TypeInfo(), &TTestWidget::GetFont,
                &TTestWidget::SetFont)
          .Prop("Header", TTestHeader::StaticClass()->TypeInfo(), &TTestWidget::GetHeader)
          .Prop("Background", TTestPicture::StaticClass()->TypeInfo(), &TTestWidget::GetBackground)
          .Prop("Items", TCollection::StaticClass()->TypeInfo(), &TTestWidget::GetItems)
          .Prop("Buddy", TTestControl::StaticClass()->TypeInfo(), &TTestWidget::GetBuddy,
                &TTestWidget::SetBuddy)
          .Event("OnClick", &TTestWidget::OnClick)
          .Event("OnResize", &TTestWidget::OnResize)
          .Build();
  return &Meta;
}

// The collection is made here and not in a member initialiser like the other sub-objects, because
// its item class is defined only through TTestTask's metadata and it takes this widget as owner.
TTestWidget::TTestWidget(TComponent* AOwner)
    : TTestControl(AOwner), FItems(std::make_unique<TCollection>(TTestTask::StaticClass(), this)) {}

void TTestWidget::SetBuddy(TTestControl* Value) {
  // The old buddy is released before the pointer is overwritten, since afterwards it could no
  // longer be reached. Passing null just ends the link.
  if (FBuddy) FBuddy->RemoveFreeNotification(this);
  FBuddy = Value;
  if (FBuddy) FBuddy->FreeNotification(this);
}

void TTestWidget::Notification(TComponent* AComponent, TOperation Operation) {
  // Drops the reference when the buddy is removed, so GetBuddy does not return a destroyed
  // control. Other components and operations pass straight to the inherited method.
  if (Operation == opRemove && AComponent == FBuddy) FBuddy = nullptr;
  TComponent::Notification(AComponent, Operation);
}

// TTestListener

void TTestListener::Notification(TComponent* AComponent, TOperation Operation) {
  // Records insertions only; removals still reach the inherited method but leave Inserted
  // unchanged, so it is a history and its pointers may outlive their components.
  if (Operation == opInsert) Inserted.push_back(AComponent);
  TComponent::Notification(AComponent, Operation);
}

void TTestListener::ComponentsInserted(const std::vector<TComponent*>& Came) {
  // Keeps a copy of the whole list as one entry, so three components arriving together add one
  // batch of three.
  Batches.push_back(Came);
  TComponent::ComponentsInserted(Came);
}

// TTestTimer

TClass TTestTimer::StaticClass() {
  // The 1000 matches the initial value of Interval in the class and must change with it.
  static const TClassMeta Meta =
      TClassBuilder<TTestTimer, TComponent>("TTestTimer")
          .Prop("Interval", TypeInfo_Integer(), &TTestTimer::Interval, &TTestTimer::Interval, 1000)
          .Event("OnTimer", &TTestTimer::OnTimer)
          .Build();
  return &Meta;
}

// TTestForm

TClass TTestForm::StaticClass() {
  // The strings are the names under which handlers and component fields are looked up, so they
  // must match the names used in form data.
  static const TClassMeta Meta = TClassBuilder<TTestForm, TTestWidget>("TTestForm")
                                     .Method("ButtonClick", &TTestForm::ButtonClick)
                                     .Method("FormResize", &TTestForm::FormResize)
                                     .Field("Button1", &TTestForm::Button1)
                                     .Field("Panel1", &TTestForm::Panel1)
                                     .Field("Timer1", &TTestForm::Timer1)
                                     .Build();
  return &Meta;
}

// TResourceForm

TResourceForm::TResourceForm(TComponent* AOwner) : TTestForm(AOwner) {
  // Runs after the TTestForm part is complete, so the sub-objects exist and the component fields
  // are already null before loading. StaticClass here is this class's own, even when a derived
  // object is being constructed.
  InitComponentFromResource(this, StaticClass());
}

TClass TResourceForm::StaticClass() {
  static const TClassMeta Meta = TClassBuilder<TResourceForm, TTestForm>("TResourceForm").Build();
  return &Meta;
}

void RegisterFormTestClasses() {
  // Fonts, headers, pictures and tasks are not registered; they are reached through property types
  // or the collection's item class.
  RegisterClasses({TTestWidget::StaticClass(), TTestTimer::StaticClass(), TTestForm::StaticClass(),
                   TResourceForm::StaticClass()});
}
