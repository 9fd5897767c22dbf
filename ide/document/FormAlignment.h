// Arranging the selected controls (TFormDocument's Arrange, BringToFront,
// SendToBack) and the tab order of a container's controls (TabOrderParent,
// TabOrderControls, SetTabOrder, in FormTabOrder.cpp), each one change named
// after it.
//
// Alignment and size work on the selected controls that stand in the same
// component as the first selected one (the reference), in that component's
// coordinates; controls stored elsewhere are left where they are. Align and
// Make Same take the reference's edge, centre or size; Space Evenly keeps
// the outermost two in place and gives the others equal gaps; Centre in Form
// moves the group, as one block, to the middle of the component it stands
// in (the page for controls on the form).
//
// The stored order is the order the form writer writes the components of
// one container in, which is also the order they are painted in: a later
// one stands in front. Bring to Front moves each chosen component behind
// the last of the components stored beside it, Send to Back before the
// first (MoveComponent), keeping the chosen ones' own order.
#pragma once

#include "rtl/Classes.h"

enum class TArrangement {
  AlignLefts,
  AlignRights,
  AlignTops,
  AlignBottoms,
  AlignHorizontalCentres,
  AlignVerticalCentres,
  SameWidth,
  SameHeight,
  SameSize,
  SpaceAcross,
  SpaceDown,
  CentreHorizontally,
  CentreVertically,
};

// The undo step's name ("Align Lefts").
String ArrangementName(TArrangement What);
