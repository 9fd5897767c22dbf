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
//
// A binary form file (signature "TPF0") holds the same tree in tagged values;
// the reader turns it into this text first.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "rtl/Classes.h"
#include "rtl/RtlApi.h"

// The one set of limits for form text, shared by the reader and the writer:
// the reader refuses a file beyond any of them (so a damaged or hostile file
// cannot exhaust the stack or memory), and the writer refuses to write a
// value beyond them before anything is written, so that every file written
// reads back. An editor that puts data into a form (a picture's bytes) can
// refuse larger data up front against the same numbers.
constexpr int MaxFormNesting = 64;  // objects, collections and lists inside each other
constexpr size_t MaxFormString = size_t{1} << 20;   // bytes in one string value
constexpr size_t MaxFormBinary = size_t{64} << 20;  // bytes in one binary value
// The memory the model of one form may cost (its parse, the components made
// from it, the values kept for classes that cannot take them): at most this
// many times the size of what was read (counted as at least
// MinFormCostBase bytes, so a small form may make a few components of any
// size), and at most MaxFormMemory() in all. A read that would pass either
// stops with "NAME is too large to open: N components, M values (at most
// ...)" before the memory is spent.
constexpr size_t MaxFormCostFactor = 32;
constexpr size_t MinFormCostBase = size_t{64} << 10;
constexpr size_t DefaultMaxFormMemory = size_t{2} << 30;
size_t MaxFormMemory();
PD_RTL_API void SetMaxFormMemory(size_t Bytes);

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
PD_RTL_API void ReadRootComponent(std::string_view Text, TComponent* Root,
                                  const String& SourceName);

// Creates the root itself through the class registry, with Owner as owner,
// names it after the block and reads into it. The caller owns the result
// (through Owner if given); on failure nothing is left in Owner.
PD_RTL_API TComponent* ReadComponent(std::string_view Text, TComponent* Owner,
                                     const String& SourceName);

// Writes Root and the components it stores (GetChildren), leaving out every
// property that holds its default, empty strings, unassigned references and
// events not bound to a method of Root, so that reading and writing again
// gives the same bytes. Properties come in declaration order, sub-objects as
// dotted names, each level indented by two spaces. Raises EWriteError,
// naming the component and the property, for a value the reader would
// refuse (see the limits above).
PD_RTL_API String WriteComponent(TComponent* Root);

struct TFormSource;  // rtl/FormSource.h

// A form file as the designer opens it: nothing it says is lost. A block of
// a class the registry does not have becomes a TPlaceholder (rtl/Placeholder.h)
// holding its properties and standing for it in the tree; a property a class
// does not have, a value its property cannot take (a newer version's
// enumeration value or set element, a value of another kind), an event bound
// to a method the root lacks and a reference to a component outside the form
// are kept with the object they were said of. The components inside a frame
// ("inline", or an "inherited" block whose names recur outside it) are
// named within it. The components are designed (csDesigning) from the
// start of the read. Errors are still errors (malformed text, a value a
// component's own code refuses), raised as ReadComponent raises them.
struct TFormFile {
  std::unique_ptr<TComponent> Root;
  std::shared_ptr<const TFormSource> Source;  // what WriteForm compares against
  bool Binary = false;                        // the file was a binary form file
};
PD_RTL_API TFormFile ReadForm(std::string_view Bytes, const String& SourceName);
// The same, keeping Bytes themselves as the text the source holds instead
// of a copy of them: a large file is then in memory once.
PD_RTL_API TFormFile ReadFormKeeping(String Bytes, const String& SourceName);

// What Text (just written from Root, or read into it) is, for the next
// WriteForm to compare against.
PD_RTL_API std::shared_ptr<const TFormSource> MakeFormSource(String Text, TComponent* Root,
                                                             const String& SourceName);

// Writes Root as text. With the Source it was read from, everything that has
// not changed since is written with the file's own bytes (line breaks,
// spellings of numbers and strings, continued strings, binary layout, order),
// and a change rewrites only the lines of what changed, in the file's line
// breaks; without a Source it writes as WriteComponent does. A block Source
// lacks that one of the Earlier texts of the form (oldest first) held at the
// same place is written with its bytes from there, as far as it is unchanged
// since (a component deleted, the form saved, and the component brought back).
PD_RTL_API String WriteForm(TComponent* Root, const TFormSource* Source,
                            const std::vector<std::shared_ptr<const TFormSource>>& Earlier = {});
// Whether Earlier holds a block that Later, a later text of the form, lacks.
PD_RTL_API bool HoldsBlocksMissingFrom(const TFormSource& Earlier, const TFormSource& Later);

// Reads form text as the clipboard holds it (one or more object blocks, or a
// whole form) into Owner, each block a new component owned by Owner and
// stored inside Parent (Owner when null), with the limits and placeholders
// of ReadForm. A name that Owner already has is replaced by the next free
// one of its stem ("Button1" becomes "Button2"), references among the
// blocks follow, and a reference to a component Owner does not have is
// dropped. Events bind to Owner's methods. Returns the top-level components
// made; on failure nothing is left in Owner. Check, when given, sees the
// blocks as parsed before anything is made, and may refuse them by raising.
struct TFormObject;  // rtl/FormParser.h
PD_RTL_API std::vector<TComponent*> ReadFormText(
    std::string_view Text, TComponent* Owner, TComponent* Parent, const String& SourceName,
    const std::function<void(const std::vector<TFormObject>& Blocks)>& Check = {});

// Whether Bytes start with the signature of a binary form file.
PD_RTL_API bool IsBinaryForm(std::string_view Bytes);
// The text of a binary form file. Raises EReadError naming SourceName and
// the byte offset for a damaged one, with the limits of the text reader.
PD_RTL_API String BinaryFormToText(std::string_view Bytes, const String& SourceName);

// One designed component on its own, for the designer's undo: written as
// WriteComponent(Component) writes it, except that references and events
// are named as Form (the component's owner) sees them, and read back into
// Component with them resolved among Form's components. Reading keeps what
// Component cannot take, as ReadForm does, raises like ReadRootComponent
// otherwise, and does not rename Component.
PD_RTL_API String WriteComponentState(TComponent* Component, TComponent* Form);
PD_RTL_API void ReadComponentState(std::string_view Text, TComponent* Component, TComponent* Form,
                                   const String& SourceName);
// The root's own state, written as WriteComponentState writes a component of
// it, without the components it stores; ReadComponentState(Text, Root, Root,
// ...) puts it back.
PD_RTL_API String WriteOwnState(TComponent* Root);

// One item of a collection of a designed component, as WriteComponentState
// lays it out inside the component's state: a line break, "item" at Indent
// spaces, its properties, and "end" at Indent (the collection's closing ">"
// and the next item's line break are the collection's). False, Out
// untouched, when the item holds what only the form writer's tree lays out
// (values kept from a form file, nesting past the limit).
PD_RTL_API bool WriteItemState(TCollectionItem* Item, TComponent* Form, int Indent, String& Out);

// Loads the form resource named after AClass (its class name in upper case)
// into Root; false when no loaded library links such a resource. The form
// classes call this from their constructors.
PD_RTL_API bool InitComponentFromResource(TComponent* Root, TClass AClass);
