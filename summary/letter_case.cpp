#include "summary/letter_case.h"

namespace verdaxo {
namespace {

char16_t lower(char16_t c) {
    if (c >= u'A' && c <= u'Z') return c + 0x20;
    // Latin-1 capitals, except the multiplication sign.
    if (c >= 0x00C0 && c <= 0x00DE && c != 0x00D7) return c + 0x20;
    // Latin Extended-A: a capital and its small letter side by side.
    if ((c >= 0x0100 && c <= 0x0137) || (c >= 0x014A && c <= 0x0177)) return c % 2 == 0 ? c + 1 : c;
    if ((c >= 0x0139 && c <= 0x0148) || (c >= 0x0179 && c <= 0x017E)) return c % 2 == 1 ? c + 1 : c;
    if (c == 0x0178) return 0x00FF;  // Ÿ
    // Greek capitals (U+03A2 is unassigned).
    if (c >= 0x0391 && c <= 0x03AB && c != 0x03A2) return c + 0x20;
    // Cyrillic: Ѐ-Џ (Ё among them) and А-Я.
    if (c >= 0x0400 && c <= 0x040F) return c + 0x50;
    if (c >= 0x0410 && c <= 0x042F) return c + 0x20;
    // Cyrillic beyond: Ѡ-ӿ pair a capital (even) with its small letter (odd), except
    // the few that stand alone.
    if (c >= 0x0460 && c <= 0x0481 && c % 2 == 0) return c + 1;
    if (c >= 0x048A && c <= 0x04BF && c % 2 == 0) return c + 1;
    if (c >= 0x04D0 && c <= 0x052F && c % 2 == 0) return c + 1;
    return c;
}

}  // namespace

Text lowerCase(TextView text) {
    Text lowered(text);
    for (char16_t& c : lowered) c = lower(c);
    return lowered;
}

bool equalIgnoringCase(TextView a, TextView b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

}  // namespace verdaxo
