// The open-picture dialog: a file dialog with a preview of the current
// picture beside the file list.
#pragma once

#include "rtl/Classes.h"
#include "vcl/VclApi.h"

class QFileDialog;

class PD_VCL_API TOpenPictureDialog : public TComponent {
 public:
  explicit TOpenPictureDialog(TComponent* AOwner);
  ~TOpenPictureDialog() override;
  RTL_CLASS_METADATA()

  // "text|pattern|text|pattern…": each pattern may hold several globs
  // separated by ';'; a trailing '|' is allowed. The first entry is
  // selected when the dialog opens.
  const String& Filter() const { return FFilter; }
  void SetFilter(const String& Value) { FFilter = Value; }
  // The chosen file's full path after Execute; before it, the file to preselect.
  const String& FileName() const { return FFileName; }
  void SetFileName(const String& Value) { FFileName = Value; }
  const String& InitialDir() const { return FInitialDir; }
  void SetInitialDir(const String& Value) { FInitialDir = Value; }
  const String& Title() const { return FTitle; }
  void SetTitle(const String& Value) { FTitle = Value; }

  // Shows the dialog modally; true when the user chose a file.
  bool Execute();
  // The dialog while Execute runs, otherwise null.
  QFileDialog* Dialog() const { return FDialog; }

 private:
  String FFilter;
  String FFileName;
  String FInitialDir;
  String FTitle;
  QFileDialog* FDialog = nullptr;
};

// The Qt name filters for a filter text: each entry's text, followed by its
// globs in parentheses for Qt to read (the dialog shows the text alone).
PD_VCL_API std::vector<String> FilterToNameFilters(const String& Filter);
