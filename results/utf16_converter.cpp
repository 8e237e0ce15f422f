/*
 * Bytes are paired into 16-bit units by append(), and take() turns each unit into UTF-8 or holds
 * it as the first half of a pair. The held byte and surrogate outlive a call, so pieces must come
 * in file order, with finish() after the last. A non-empty fault_ ends the conversion.
 */
#include "results/utf16_converter.h"

#include "core/failure.h"
#include "core/text.h"

namespace verdaxo {
namespace {

const std::string kBroken = "Файл результатов в кодировке UTF-16 повреждён: ";

}  // namespace

void Utf16Converter::append(std::string_view bytes, std::string& utf8) {
    const auto byteAt = [&bytes](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const auto unitOf = [this](unsigned char first, unsigned char second) {
        return static_cast<char16_t>(bigEndian_ ? (first << 8) | second : (second << 8) | first);
    };
    std::size_t at = 0;
    if (byteHeld_ && !bytes.empty()) {
        byteHeld_ = false;
        take(unitOf(heldByte_, byteAt(0)), utf8);
        at = 1;
    }
    // broken() is asked before each unit because take() may have just set the fault.
    for (; at + 1 < bytes.size() && !broken(); at += 2) {
        take(unitOf(byteAt(at), byteAt(at + 1)), utf8);
    }
    if (at < bytes.size() && !broken()) {
        byteHeld_ = true;
        heldByte_ = byteAt(at);
    }
}

void Utf16Converter::take(char16_t unit, std::string& utf8) {
    if (heldHigh_ != 0) {
        if (!isLowSurrogate(unit)) return unpaired();
        // Ten bits come from each half: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
        appendUtf8(0x10000 + ((char32_t(heldHigh_) - 0xD800) << 10) + (unit - 0xDC00), utf8);
        heldHigh_ = 0;
        return;
    }
    if (isHighSurrogate(unit)) {
        heldHigh_ = unit;
        return;
    }
    if (isLowSurrogate(unit)) return unpaired();
    if (unit == u'\n') ++line_;
    appendUtf8(unit, utf8);
}

void Utf16Converter::finish() {
    if (broken()) return;
    // With both left over, the byte is reported, not the surrogate.
    if (byteHeld_) {
        fault_ = kBroken + "в нём нечётное число байтов";
    } else if (heldHigh_ != 0) {
        unpaired();
    }
}

void Utf16Converter::unpaired() {
    fault_ = kBroken + "в строке " + std::to_string(line_) + " непарный суррогат";
}

void Utf16Converter::throwFault() const { throw BrokenEncodingError(fault_); }

}  // namespace verdaxo
