/*
 * Adds a separator and three zoom commands to the menu, each a text, its keys and a function that
 * acts on the surface found when the command is triggered.
 */
#include "ide/window/ZoomActions.h"

#include <QCoreApplication>
#include <QMenu>

#include "ide/surface/DesignSurface.h"
#include "ide/window/EditActions.h"

namespace {

struct TZoomTexts {
  Q_DECLARE_TR_FUNCTIONS(TZoomActions)
};

}  // namespace

void AddZoomActions(QMenu* View, const std::function<TDesignSurface*()>& Surface) {
  View->addSeparator();
  const auto Add = [&](const QString& Text, const QList<QKeySequence>& Keys,
                       void (*Act)(TDesignSurface&)) {
    QAction* A = View->addAction(Text);
    A->setShortcuts(Keys);
    // Surface and Act are captured by value because the connection outlives this call. Surface is
    // asked anew at each trigger, and a null answer makes the command do nothing.
    QObject::connect(A, &QAction::triggered, View, [Surface, Act] {
      if (TDesignSurface* S = Surface()) Act(*S);
    });
  };
  Add(TZoomTexts::tr("Zoom &In"),
      StandardKeys(QKeySequence::ZoomIn,
                   {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)}),
      [](TDesignSurface& S) { S.ZoomIn(); });
  Add(TZoomTexts::tr("Zoom &Out"),
      StandardKeys(QKeySequence::ZoomOut, {QKeySequence(Qt::CTRL | Qt::Key_Minus)}),
      [](TDesignSurface& S) { S.ZoomOut(); });
  Add(TZoomTexts::tr("&Actual Size"), {QKeySequence(Qt::CTRL | Qt::Key_0)},
      [](TDesignSurface& S) { S.SetZoom(100); });
}
