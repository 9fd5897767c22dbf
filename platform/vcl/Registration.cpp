// Registers every control class with the class registry when vcl230 loads,
// so form resources and form files can name them.
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/ExtDlgs.h"
#include "vcl/Forms.h"
#include "vcl/Grids.h"
#include "vcl/StdCtrls.h"

namespace {

struct TVclRegistrar {
  TVclRegistrar() {
    RegisterClasses({TForm::StaticClass(), TLabel::StaticClass(), TButton::StaticClass(),
                     TEdit::StaticClass(), TTrackBar::StaticClass(), TPageControl::StaticClass(),
                     TTabSheet::StaticClass(), TStatusBar::StaticClass(), TPaintBox::StaticClass(),
                     TDrawGrid::StaticClass(), TOpenPictureDialog::StaticClass()});
  }
} Registrar;

}  // namespace
