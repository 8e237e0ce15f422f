#include "run/result_folder.h"

#include <algorithm>
#include <string_view>

#include "core/text.h"
#include "run/folder_walk.h"

namespace verdaxo {
namespace {

// Beyond every Unicode code point: where undecodable bytes sort.
constexpr char32_t kInvalidByteBase = 0x110000;

char32_t foldCase(char32_t c) {
    if (c >= U'A' && c <= U'Z') return c + 0x20;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;  // Latin-1 letters
    if (c >= 0x410 && c <= 0x42F) return c + 0x20;             // А..Я
    if (c >= 0x400 && c <= 0x40F) return c + 0x50;             // Ѐ..Џ, Ё among them
    if (c >= 0x460 && c <= 0x4BF && c % 2 == 0 && (c < 0x482 || c > 0x489)) {
        return c + 1;  // the paired letters of the wider Cyrillic block, Ґ among them
    }
    return c;
}

// One code point from the UTF-8 at `i`, advancing `i`; an invalid byte stands for
// itself above the Unicode range, so that such names still sort by their bytes.
char32_t nextCharacter(std::string_view bytes, std::size_t& i) {
    const Utf8Sequence sequence = utf8SequenceAt(bytes, i);
    if (!sequence.wellFormed) {
        return kInvalidByteBase + static_cast<unsigned char>(bytes[i++]);
    }
    i += sequence.length;
    return sequence.character;
}

// Weights are twice the folded code, so that "ё" can sit right after "е", where a
// Russian reader looks for it, rather than after "я".
char32_t sortWeight(char32_t c) {
    const char32_t folded = foldCase(c);
    return folded == U'ё' ? U'е' * 2 + 1 : folded * 2;
}

// Compares weight by weight as it decodes, so sorting a large folder keeps no key per name.
int compareSortWeights(std::string_view left, std::string_view right) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < left.size() && j < right.size()) {
        const char32_t leftWeight = sortWeight(nextCharacter(left, i));
        const char32_t rightWeight = sortWeight(nextCharacter(right, j));
        if (leftWeight != rightWeight) return leftWeight < rightWeight ? -1 : 1;
    }
    if (i < left.size()) return 1;
    if (j < right.size()) return -1;
    return 0;
}

bool hasResultFileName(std::string_view name) {
    if (name.empty() || name.front() == '.' || name.size() < 5) return false;
    const std::string_view tail = name.substr(name.size() - 4);
    return tail[0] == '.' && (tail[1] | 0x20) == 't' && (tail[2] | 0x20) == 'x' &&
           (tail[3] | 0x20) == 't';
}

}  // namespace

bool comesBeforeInFileList(const std::string& left, const std::string& right) {
    const int order = compareSortWeights(left, right);
    return order != 0 ? order < 0 : left < right;
}

FolderContents readFolderContents(const std::string& folder) {
    FolderContents contents;
    walkFolder(
        folder, [](std::string_view name) { return name.front() != '.'; },
        [&contents](std::string_view name, EntryKind kind) {
            if (kind == EntryKind::Folder) {
                contents.subFolders.emplace_back(name);
            } else if (kind == EntryKind::PlainFile && hasResultFileName(name)) {
                contents.resultFiles.emplace_back(name);
            }
        });
    std::sort(contents.subFolders.begin(), contents.subFolders.end(), comesBeforeInFileList);
    std::sort(contents.resultFiles.begin(), contents.resultFiles.end(), comesBeforeInFileList);
    return contents;
}

std::vector<std::string> listResultFiles(const std::string& folder) {
    std::vector<std::string> names;
    walkFolder(folder, hasResultFileName, [&names](std::string_view name, EntryKind kind) {
        if (kind == EntryKind::PlainFile) names.emplace_back(name);
    });
    std::sort(names.begin(), names.end(), comesBeforeInFileList);
    return names;
}

}  // namespace verdaxo
