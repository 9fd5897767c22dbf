/*
 * Writes a package's identity or its editor registrations to a stream as plain text. Identity is
 * read straight from the file at the given path, with no loader involved. Registrations exist only
 * once the package is loaded, so that path loads it, keeps the entries carrying its module tag,
 * prints them as a table and unloads it. Nothing here catches exceptions, so a failed read or load
 * reaches the caller.
 */
#include "ide/packages/PackageCommands.h"

#include <algorithm>
#include <array>
#include <iomanip>

namespace {

String VersionText(const TPackageVersion& V) {
  return IntToStr(V.Major) + "." + IntToStr(V.Minor) + "." + IntToStr(V.Release) + "." +
         IntToStr(V.Build);
}

// Both bits set give "main unit, package unit"; bits other than these two are not shown, so they
// alone give "none".
String UnitFlagsText(uint8_t Flags) {
  String Text;
  auto Add = [&](const char* Name) { Text += (Text.empty() ? "" : ", ") + String(Name); };
  if (Flags & ufMainUnit) Add("main unit");
  if (Flags & ufPackageUnit) Add("package unit");
  return Text.empty() ? "none" : Text;
}

}  // namespace

void WriteIdentity(const TPackageIdentity& Identity, std::ostream& Out) {
  Out << "Name: " << Printable(Identity.Name) << "\n";
  Out << "Description: " << Printable(Identity.Description) << "\n";
  Out << "Kind: "
      << (Identity.DesignOnly()               ? "design-only package"
          : (Identity.Flags & pfRunOnly) != 0 ? "run-only package"
                                              : "package")
      << "\n";
  Out << "File version: " << VersionText(Identity.FileVersion) << "\n";
  Out << "Product version: " << VersionText(Identity.ProductVersion) << "\n";
  Out << "Requires:\n";
  for (const String& R : Identity.Requires) Out << "  " << Printable(R) << "\n";
  Out << "Contains:\n";
  // Measured on the printable form, since that is the text being padded.
  size_t Width = 0;
  for (const auto& U : Identity.Contains) Width = std::max(Width, Printable(U.Name).size());
  for (const auto& U : Identity.Contains)
    Out << "  " << std::left << std::setw(static_cast<int>(Width)) << Printable(U.Name) << "  "
        << UnitFlagsText(U.Flags) << "\n";
}

void WriteRegistrations(const std::vector<TEditorRegistration>& Registrations, std::ostream& Out) {
  using TRow = std::array<String, 5>;
  // The headings are a row like the others, so they count towards the column widths.
  std::vector<TRow> Rows{
      {"kind", "property type", "component class", "property name", "editor class"}};
  for (const TEditorRegistration& R : Registrations)
    Rows.push_back(
        {R.Kind == rkProperty ? "property" : "component", R.PropertyType, R.ComponentClass,
         R.Kind == rkProperty && R.PropertyName.empty() ? "(any)" : R.PropertyName, R.EditorClass});
  std::array<size_t, 5> Widths{};
  for (const TRow& Row : Rows)
    for (size_t I = 0; I < Row.size(); ++I) Widths[I] = std::max(Widths[I], Row[I].size());
  for (const TRow& Row : Rows) {
    String Line;
    for (size_t I = 0; I < Row.size(); ++I) {
      Line += Row[I];
      // With "component" (9) the widest kind, "kind" gets 9 - 4 + 2 = 7 blanks. The last column
      // gets none, so lines carry no padding at the end.
      if (I + 1 < Row.size()) Line += String(Widths[I] - Row[I].size() + 2, ' ');
    }
    Out << Line << "\n";
  }
}

void RunPackageCommand(TPackageCommand Command, const String& Path, std::ostream& Out) {
  if (Command == TPackageCommand::Info) {
    WriteIdentity(ReadPackageIdentity(Path), Out);
    return;
  }
  TPackageLoader Loader;
  TPackage& Package = Loader.Load(Path);
  std::vector<TEditorRegistration> Made = EditorRegistrations();
  // Made is a copy, so erasing from it unregisters nothing.
  std::erase_if(Made, [&](const auto& R) { return R.Module != Package.Module(); });
  WriteRegistrations(Made, Out);
  Loader.Unload(Package);
}
