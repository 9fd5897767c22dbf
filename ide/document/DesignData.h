// The design data the components of a form show (TComponent's design data:
// a planner's items read from its data set). A change drops what it may
// have changed, so that it is read again when next drawn, and nothing else.
#pragma once

#include <vector>

#include "ide/document/FormUpdate.h"
#include "rtl/Classes.h"

// The components of a form that show design data (ShowsDesignData), in the
// form's order, found again only when components came, went or moved: a
// change of values then asks them alone, not every component of the form.
class TDesignDataShowers {
 public:
  // Those of Root, found afresh if components changed since last asked.
  const std::vector<TComponent*>& Of(TComponent* Root);
  // The form's components changed: the list is found again when next asked.
  void Forget() { FKnown = false; }

 private:
  std::vector<TComponent*> FShowers;
  bool FKnown = false;
};

// Drops the design data Update may have changed: that of the components
// that came and of those that read from one of Update's objects (all of it
// when components moved in the form's list), and notes in Update's
// DataDropped the components whose data it dropped.
void ReloadDesignData(TComponent* Root, TDesignDataShowers& Showers, TFormUpdate& Update);
// Drops all design data of Root's components.
void ReloadAllDesignData(TComponent* Root);
// What went wrong with the last reads, each line led by its component's
// name ("Planner1: 12 rows skipped: ...").
std::vector<String> DesignDataMessages(TComponent* Root, TDesignDataShowers& Showers);
