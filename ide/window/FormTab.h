// One form open in the designer window: its document, the surface in its
// tab that shows it, and the keeper of its recovery copy.
#pragma once

#include <QScrollArea>
#include <memory>

#include "ide/document/FormDocument.h"
#include "ide/document/RecoveryKeeper.h"
#include "ide/surface/DesignSurface.h"
#include "ide/window/DesignerWindow.h"

struct TDesignerWindow::TFormTab {
  std::unique_ptr<TFormDocument> Document;
  QScrollArea* Area = nullptr;                // the tab's page, which the tab widget owns
  TDesignSurface* Surface = nullptr;          // in Area
  std::unique_ptr<TRecoveryKeeper> Recovery;  // of Document, when the window keeps copies
};
