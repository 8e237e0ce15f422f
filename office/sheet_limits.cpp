#include "office/sheet_limits.h"

#include <string>

#include "core/failure.h"

namespace verdaxo {

void checkInsideSheet(int row, int column) {
    if (row < 1 || row > kSheetRows || column < 1 || column > kSheetColumns) {
        throw Failure("Ячейка (строка " + std::to_string(row) + ", столбец " +
                      std::to_string(column) + ") лежит за пределами листа");
    }
}

}  // namespace verdaxo
