// Must not compile: a class that states its metadata without declaring its
// own ClassType() would have its instances answer with their parent's.
#include "rtl/ClassBuilder.h"
#include "rtl/Classes.h"

class TForgetful : public TComponent {
 public:
  using TComponent::TComponent;
  static TClass StaticClass();
};

TClass TForgetful::StaticClass() {
  static const TClassMeta Meta = TClassBuilder<TForgetful, TComponent>("TForgetful").Build();
  return &Meta;
}
