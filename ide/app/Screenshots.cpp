/*
 * Drives the designer window through a fixed script and saves a picture at each stage: the window
 * and its surface, the inspector with a color list open, then the pages of the color dialog.
 * Events are pumped between steps so that layout and painting catch up before a grab. The planner
 * has to be selected before its color row can be looked up, and that row is what later opens the
 * dialog. A failure is raised as an Exception, and pictures already written stay in the folder.
 */
#include "ide/app/Screenshots.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

#include "ide/inspector/InspectorView.h"
#include "ide/surface/DesignSurface.h"
#include "ide/window/DesignerWindow.h"
#include "rtl/SysUtils.h"
#include "vcl/QtEntry.h"

namespace {

// Handling one round of events can post another, such as a layout that asks for a repaint, so a
// single pass could leave a grab showing the old state.
void Settle() {
  for (int I = 0; I < 3; ++I) QApplication::processEvents();
}

class TShots {
 public:
  explicit TShots(const String& Dir) : FDir(QString::fromStdString(Dir)) {
    if (!QDir().mkpath(FDir)) throw Exception("Cannot make the screenshot folder " + Dir);
  }
  void Save(const QImage& Image, const QString& Name) {
    const QString Path = QDir(FDir).filePath(Name);
    if (Image.isNull() || !Image.save(Path, "PNG"))
      throw Exception("Cannot write the screenshot " + Path.toStdString());
    // Reached only after a successful save, so the list never names a picture that failed.
    FFiles.push_back(Path.toStdString());
  }
  std::vector<String> Files() const { return FFiles; }

 private:
  QString FDir;
  std::vector<String> FFiles;
};

// The first designed component with web color sub-objects: the planner.
TComponent* FindPlanner(TDesignerWindow& Window) {
  TComponent* Root = Window.Document() ? Window.Document()->GetRoot() : nullptr;
  // No open document gives null, just as a form without a match does.
  if (!Root) return nullptr;
  for (int I = 0; I < Root->ComponentCount(); ++I)
    if (Root->Components(I)->ClassType()->FindProperty("Header")) return Root->Components(I);
  return nullptr;
}

// The widget of the dialog a modal loop is showing.
QWidget* ModalDialog() {
  // Qt's own modal widget comes first; the fallback takes a visible top-level window that holds a
  // tab widget.
  if (QWidget* W = QApplication::activeModalWidget()) return W;
  for (QWidget* W : QApplication::topLevelWidgets())
    if (W->isVisible() && W->isWindow() && W->findChild<QTabWidget*>()) return W;
  return nullptr;
}

// Mnemonic marks are dropped and case is ignored, so "&Cancel" matches "Cancel".
QPushButton* ButtonWithText(QWidget* Dialog, const QString& Text) {
  for (QPushButton* B : Dialog->findChildren<QPushButton*>())
    if (B->text().remove('&').compare(Text, Qt::CaseInsensitive) == 0) return B;
  return nullptr;
}

}  // namespace

std::vector<String> WriteScreenshots(TDesignerWindow& Window, const String& Dir) {
  TShots Shots(Dir);
  TInspectorView* Inspector = Window.Inspector();
  Window.resize(1180, 780);
  Window.show();
  Settle();

  TComponent* Planner = FindPlanner(Window);
  if (Planner) Window.Document()->SelectComponent(Planner);
  Settle();
  // Stays -1 when there is no planner; the check after the first two pictures turns that into an
  // exception, so those two are written even for such a form.
  int ColorRow = -1;
  if (Planner) {
    Inspector->FindRow("SideBar.Color");
    ColorRow = Inspector->FindRow("Header.Color");
    Inspector->SetCurrentRow(ColorRow);
  }
  Settle();
  Shots.Save(Window.grab().toImage(), QStringLiteral("designer.png"));
  Shots.Save(Window.Surface()->grab().toImage(), QStringLiteral("surface.png"));

  if (ColorRow < 0 || !Inspector->ValueList())
    throw Exception("The open form has no planner whose colors the screenshots could show");

  // The drop-down is a window of its own; it is drawn onto the inspector's
  // picture where it stands on the screen.
  QComboBox* List = Inspector->ValueList();
  List->showPopup();
  Settle();
  QImage Picture = Inspector->grab().toImage();
  if (QWidget* Popup = List->view()->window(); Popup && Popup->isVisible()) {
    const QPoint At = Inspector->mapFromGlobal(Popup->mapToGlobal(QPoint(0, 0)));
    const QImage PopupImage = Popup->grab().toImage();
    // The canvas grows downwards only. An inspector 300 high with a popup 120 high at y 250 gives
    // 370; at y 100 the popup ends at 220 and the height stays 300.
    QImage Canvas(Picture.width(), std::max(Picture.height(), At.y() + PopupImage.height()),
                  QImage::Format_ARGB32);
    Canvas.fill(Inspector->palette().window().color());
    QPainter P(&Canvas);
    P.drawImage(0, 0, Picture);
    P.drawImage(At, PopupImage);
    P.end();
    Picture = Canvas;
  }
  List->hidePopup();
  Shots.Save(Picture, QStringLiteral("inspector-color-list.png"));

  // The color dialog, opened by the ellipsis as a user would; a queued step
  // photographs its pages from inside the modal loop and cancels it.
  String EditFailure;
  Inspector->SetErrorHandler([&](const QString& Message) { EditFailure = Message.toStdString(); });
  bool Photographed = false;
  String Failure;
  // Has to be queued before EditRow, which does not return while the dialog's modal loop runs;
  // that loop is what fires the timer.
  QTimer::singleShot(0, &Window, Guarded([&] {
                       QWidget* Dialog = ModalDialog();
                       if (!Dialog) {
                         Failure = "The color dialog did not open";
                         return;
                       }
                       // Errors are caught here so that the dialog is still closed below;
                       // otherwise the modal loop would go on and EditRow would not return.
                       try {
                         QTabWidget* Pages = Dialog->findChild<QTabWidget*>();
                         const char* Names[] = {"color-dialog-web.png", "color-dialog-system.png",
                                                "color-dialog-custom.png"};
                         // There are three file names, so a fourth page would get no picture, and
                         // a dialog with two pages gives two.
                         for (int I = 0; Pages && I < Pages->count() && I < 3; ++I) {
                           Pages->setCurrentIndex(I);
                           Settle();
                           Shots.Save(Dialog->grab().toImage(), QString::fromLatin1(Names[I]));
                         }
                         Photographed = Pages != nullptr;
                       } catch (const std::exception& E) {
                         Failure = E.what();
                       }
                       if (QPushButton* Cancel = ButtonWithText(Dialog, QStringLiteral("Cancel")))
                         Cancel->click();
                       else
                         Dialog->close();
                     }));
  Inspector->EditRow(ColorRow);
  // Raised only now that the modal loop has ended. When both texts are set, the photographing
  // step's error is the one reported.
  if (!Failure.empty()) throw Exception(Failure);
  if (!EditFailure.empty()) throw Exception(EditFailure);
  if (!Photographed) throw Exception("The color dialog has no pages to photograph");
  return Shots.Files();
}
