// The text form format: one reader and one writer for form resources and the
// designer's form files.
//
//   object Form1: TForm1
//     Caption = 'Hello'#13#10'World'
//     Font.Name = 'MS Sans Serif'
//     Anchors = [akRight, akBottom]
//     OnCreate = FormCreate
//     Items = <
//       item
//         Subject = 'Meeting'
//       end>
//     Background.Data = {0A0B0C}
//     object Button1: TButton
//       Left = 8
//     end
//   end
#pragma once

#include <string_view>

#include "rtl/Classes.h"

// Bounds on what a form file may ask of the reader; exceeding one is a read
// error, so a damaged or hostile file cannot exhaust the stack or memory.
constexpr int MaxFormNesting = 64;                  // objects and collections inside each other
constexpr size_t MaxFormString = size_t{1} << 20;   // bytes in one string value
constexpr size_t MaxFormBinary = size_t{64} << 20;  // bytes in one binary value

// Handed to TPersistent::DefineProperties: lets an object stream data that is
// not a published property. The reader calls Read when the stream holds the
// named value; the writer calls Write when HasData is true.
class TFiler {
 public:
  virtual ~TFiler() = default;
  // Called by DefineProperties for each value the object streams itself,
  // once per reading or writing of the object. Read receives the bytes and
  // may raise (the reader reports it at the value's line); Write returns them.
  virtual void DefineBinaryProperty(const String& Name,
                                    const std::function<void(const std::string&)>& Read,
                                    const std::function<std::string()>& Write, bool HasData) = 0;
};

// Reads a whole "object ... end" block into Root, which must be of the
// block's class or derived from it: Root's properties, then the components
// inside it, created through the class registry with Root as owner, named,
// given their parents, bound to Root's published fields of the same name.
// Events bind to Root's published methods. Loaded runs for every component
// once everything has been read. A failure raises EReadError or
// EClassNotFound naming SourceName, the line and the property, class or
// method ("Form1.dfm(12): property Foo does not exist in TBar"); components
// created by the failed read are freed and the fields bound to them cleared.
// An unnamed Root takes the block's name (made unique among its owner's
// components); a named Root keeps its own. Component references
// ("Buddy = Panel1") are resolved by name among Root's components once every
// component exists.
void ReadRootComponent(std::string_view Text, TComponent* Root, const String& SourceName);

// Creates the root itself through the class registry, with Owner as owner,
// names it after the block and reads into it. The caller owns the result
// (through Owner if given); on failure nothing is left in Owner.
TComponent* ReadComponent(std::string_view Text, TComponent* Owner, const String& SourceName);

// Writes Root and the components it stores (GetChildren), leaving out every
// property that holds its default, empty strings, unassigned references and
// events not bound to a method of Root, so that reading and writing again
// gives the same bytes. Properties come in declaration order, sub-objects as
// dotted names, each level indented by two spaces.
String WriteComponent(TComponent* Root);

// One designed component on its own, for the designer's undo: written as
// WriteComponent(Component) writes it, except that references and events
// are named as Form (the component's owner) sees them, and read back into
// Component with them resolved among Form's components. Reading raises like
// ReadRootComponent and does not rename Component.
String WriteComponentState(TComponent* Component, TComponent* Form);
void ReadComponentState(std::string_view Text, TComponent* Component, TComponent* Form,
                        const String& SourceName);

// Loads the form resource named after AClass (its class name in upper case)
// into Root; false when no loaded library links such a resource. The form
// classes call this from their constructors.
bool InitComponentFromResource(TComponent* Root, TClass AClass);
