#include "results/pupil_result.h"

#include <stdexcept>
#include <string>

namespace verdaxo {

Text& PupilResult::column(int number) {
    return const_cast<Text&>(static_cast<const PupilResult&>(*this).column(number));
}

const Text& PupilResult::column(int number) const {
    switch (number) {
        case 1:
            return schoolClass;
        case 2:
            return surname;
        case 3:
            return firstName;
        case 4:
            return patronymic;
        case 5:
            return desiredField;
        case 6:
            return temperament;
        case 7:
            return personalityType;
        case 8:
            return analyticity;
        case 9:
            return creativity;
        case 10:
            return socialOrientation;
        case 11:
            return selfEsteem;
        case 12:
            return selfControl;
        case 13:
            return recommendedFields;
        default:
            throw std::out_of_range("PupilResult column " + std::to_string(number));
    }
}

}  // namespace verdaxo
