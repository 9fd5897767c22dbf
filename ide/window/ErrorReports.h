// The designer's reports of failures that happen while Qt is at work (an
// editor that raises while a cell paints, a list opens or a handler runs).
// Each is shown in a message box from the event loop, never inside the call
// that failed: a modal loop started inside a paint or a popup would let
// widgets go away under the Qt code still using them. A report that is
// already waiting or on screen is not shown again, and neither is the one
// just shown until the user has pressed a key or a mouse button: an editor
// that fails on every paint would otherwise bring its box back as soon as
// the box closed.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <vector>

class TErrorReports : public QObject {
 public:
  // Boxes appear over the modal dialog in use, else over Window.
  explicit TErrorReports(QWidget* Window);
  ~TErrorReports() override;
  void Report(const QString& Title, const QString& Message);

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  struct TReport {
    QString Title, Message;
  };
  void ShowPending();
  QPointer<QWidget> FWindow;
  std::vector<TReport> FPending;
  QString FShowing;
  QString FLastShown;
  bool FInputSinceLast = false;
  bool FScheduled = false;
};
