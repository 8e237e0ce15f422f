#include "run/process_locale.h"

#include <clocale>

namespace verdaxo {

void useUserLocaleExceptNumbers() {
    std::setlocale(LC_ALL, "");
    std::setlocale(LC_NUMERIC, "C");
}

}  // namespace verdaxo
