/*
 * Builds the Arrange menu from a table of arrangements plus three single entries, and turns each
 * choice into a call on the open form. Add wires an action so that it fetches the form when
 * triggered and passes the work to FRun under the step's name. Update sets what is enabled from
 * the form's present selection; it runs once at construction and again whenever the menu or a
 * submenu is about to show. The tab order entry goes through a dialog first.
 */
#include "ide/window/ArrangeActions.h"

#include <QAction>
#include <QMenu>

#include "ide/dialogs/TabOrderDialog.h"
#include "ide/document/FormDocument.h"
#include "vcl/QtEntry.h"

TArrangeActions::TArrangeActions(QMenu* Menu, std::function<TFormDocument*()> Document,
                                 TEditActions::TRun Run, QWidget* Owner)
    : FDocument(std::move(Document)), FRun(std::move(Run)), FOwner(Owner) {
  FAlign = Menu->addMenu(tr("A&lign"));
  FAlign->setObjectName(QStringLiteral("AlignMenu"));
  FSize = Menu->addMenu(tr("&Size"));
  FSize->setObjectName(QStringLiteral("SizeMenu"));
  struct TEntry {
    TArrangement What;
    QMenu* In;
    QString Text;
    const char* Name;
    bool SeparatorBefore;
  };
  const TEntry Entries[] = {
      {TArrangement::AlignLefts, FAlign, tr("Align &Lefts"), "AlignLefts", false},
      {TArrangement::AlignRights, FAlign, tr("Align &Rights"), "AlignRights", false},
      {TArrangement::AlignTops, FAlign, tr("Align &Tops"), "AlignTops", false},
      {TArrangement::AlignBottoms, FAlign, tr("Align &Bottoms"), "AlignBottoms", false},
      {TArrangement::AlignHorizontalCentres, FAlign, tr("Align &Horizontal Centres"),
       "AlignHorizontalCentres", false},
      {TArrangement::AlignVerticalCentres, FAlign, tr("Align &Vertical Centres"),
       "AlignVerticalCentres", false},
      {TArrangement::SpaceAcross, FAlign, tr("Space Evenly &Across"), "SpaceAcross", true},
      {TArrangement::SpaceDown, FAlign, tr("Space Evenly &Down"), "SpaceDown", false},
      {TArrangement::CentreHorizontally, FAlign, tr("Centre Hori&zontally in Form"),
       "CentreHorizontally", true},
      {TArrangement::CentreVertically, FAlign, tr("Centre Verti&cally in Form"), "CentreVertically",
       false},
      {TArrangement::SameWidth, FSize, tr("Make Same &Width"), "SameWidth", false},
      {TArrangement::SameHeight, FSize, tr("Make Same &Height"), "SameHeight", false},
      {TArrangement::SameSize, FSize, tr("Make Same &Size"), "SameSize", false},
  };
  for (const TEntry& E : Entries) {
    if (E.SeparatorBefore) E.In->addSeparator();
    // The handler captures this value and not E, because the table is gone once the constructor
    // returns.
    const TArrangement What = E.What;
    // The step is named by the menu text without its mnemonic mark: "Align &Lefts" gives "Align
    // Lefts". The text is copied first, as remove changes the string it is called on.
    FArrangements.emplace_back(What, Add(E.In, E.Text, E.Name, QString(E.Text).remove('&'),
                                         [What](TFormDocument& D) { D.Arrange(What); }));
  }
  Menu->addSeparator();
  FFront = Add(Menu, tr("Bring to &Front"), "BringToFront", tr("Bring to Front"),
               [](TFormDocument& D) { D.BringToFront(D.SelectedComponents()); });
  FBack = Add(Menu, tr("Send to &Back"), "SendToBack", tr("Send to Back"),
              [](TFormDocument& D) { D.SendToBack(D.SelectedComponents()); });
  Menu->addSeparator();
  FTabOrder = Menu->addAction(tr("Tab &Order..."));
  FTabOrder->setObjectName(QStringLiteral("TabOrder"));
  QObject::connect(FTabOrder, &QAction::triggered, FTabOrder, Guarded([this] { EditTabOrder(); }));
  // The submenus ask for themselves too, since the context menus show them outside this menu.
  for (QMenu* M : {Menu, FAlign, FSize})
    QObject::connect(M, &QMenu::aboutToShow, M, Guarded([this] { Update(); }));
  Update();
}

QAction* TArrangeActions::Add(QMenu* Menu, const QString& Text, const char* Name,
                              const QString& What, std::function<void(TFormDocument&)> Fn) {
  QAction* A = Menu->addAction(Text);
  A->setObjectName(QString::fromLatin1(Name));
  QObject::connect(A, &QAction::triggered, A, Guarded([this, What, Fn = std::move(Fn)] {
                     // With no form open, the action does nothing and FRun is not called.
                     if (TFormDocument* D = FDocument()) FRun(What, [D, &Fn] { Fn(*D); });
                   }));
  return A;
}

QAction* TArrangeActions::Arrangement(TArrangement What) const {
  for (const auto& [W, A] : FArrangements)
    if (W == What) return A;
  return nullptr;
}

void TArrangeActions::Update() {
  const TFormDocument* D = FDocument();
  // A submenu is enabled when at least one of its actions is. Actions found in FSize count for it
  // and the rest for FAlign, so spacing and centring count as aligning.
  bool AnyAlign = false, AnySize = false;
  for (const auto& [What, A] : FArrangements) {
    const bool Can = D && D->CanArrange(What);
    A->setEnabled(Can);
    (FSize->actions().contains(A) ? AnySize : AnyAlign) |= Can;
  }
  FAlign->setEnabled(AnyAlign);
  FSize->setEnabled(AnySize);
  const bool Selected = D && !D->SelectedComponents().empty();
  FFront->setEnabled(Selected);
  FBack->setEnabled(Selected);
  // Asks about the same parent that EditTabOrder gives the dialog, so the entry is enabled only
  // when there are controls to order.
  FTabOrder->setEnabled(D && !D->TabOrderControls(D->TabOrderParent()).empty());
}

void TArrangeActions::EditTabOrder() {
  TFormDocument* D = FDocument();
  if (!D) return;
  // The dialog runs inside FRun, so a failure while it is open is reported the same way as one in
  // applying the order.
  FRun(tr("Tab Order"), [this, D] {
    TTabOrderDialog Dialog(*D, D->TabOrderParent(), FOwner);
    // The form is given the new order only on acceptance; cancelling skips SetTabOrder.
    if (Dialog.exec() == QDialog::Accepted) D->SetTabOrder(Dialog.Order());
  });
}
