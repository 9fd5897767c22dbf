// The Object Inspector as the window shows it: a filter box above the rows.
// Typing in the box narrows the rows by property name; Escape clears it,
// Down or Enter goes to the rows, and Ctrl+F anywhere in the pane comes back
// to it.
#pragma once

#include <QCoreApplication>
#include <QWidget>

class QLineEdit;
class TInspectorView;

class TInspectorPane : public QWidget {
  Q_DECLARE_TR_FUNCTIONS(TInspectorPane)

 public:
  // Takes View into the pane, below the box.
  explicit TInspectorPane(TInspectorView* View, QWidget* Parent = nullptr);

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  TInspectorView* FView;
  QLineEdit* FFilterBox;
};
