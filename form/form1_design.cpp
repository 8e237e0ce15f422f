#include "form/form1_design.h"

// The design is constants; this checks that its table is in the order of Control.
namespace verdaxo::form1 {

static_assert([] {
    for (std::size_t i = 0; i < kControls.size(); ++i) {
        if (static_cast<std::size_t>(kControls[i].control) != i) return false;
    }
    return true;
}());

}  // namespace verdaxo::form1
