// The palette wired to the current form: a chosen class arms its surface,
// and the status bar says so until it is placed or the choice is dropped;
// a double-click places one in the middle of the form.
#include <QStatusBar>

#include "ide/palette/ComponentPalette.h"
#include "ide/surface/DesignSurface.h"
#include "ide/window/DesignerWindow.h"

void TDesignerWindow::ConnectPalette() {
  FPalette->OnChoose = [this](TClass C) {
    if (TDesignSurface* S = Surface()) S->SetPlacementClass(C);
    if (C)
      statusBar()->showMessage(tr("Click on the form to place a %1; Escape cancels")
                                   .arg(QString::fromStdString(C->ClassName)));
    else
      statusBar()->clearMessage();
  };
  FPalette->OnPlace = [this](TClass C) {
    if (TFormDocument* Doc = Document()) Doc->PlaceComponentInMiddle(C);
  };
}

void TDesignerWindow::PlacementDone() {
  FPalette->ClearChoice();
  statusBar()->clearMessage();
}
