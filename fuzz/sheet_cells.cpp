#include "fuzz/sheet_cells.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace verdaxo::fuzz {
namespace {

struct DocumentFree {
    void operator()(xmlDoc* document) const { xmlFreeDoc(document); }
};
struct ContextFree {
    void operator()(xmlParserCtxt* context) const { xmlFreeParserCtxt(context); }
};
using Document = std::unique_ptr<xmlDoc, DocumentFree>;

Document parse(std::string_view xml, const std::string& partName) {
    if (xml.size() > INT_MAX) throw std::runtime_error(partName + ": too large");
    const std::unique_ptr<xmlParserCtxt, ContextFree> context(xmlNewParserCtxt());
    if (!context) throw std::runtime_error("xmlNewParserCtxt failed");
    // No network, no entity expansion beyond the predefined ones, no messages on stderr.
    Document document(xmlCtxtReadMemory(context.get(), xml.data(), static_cast<int>(xml.size()),
                                        partName.c_str(), nullptr,
                                        XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    if (!document || !context->wellFormed || !context->nsWellFormed) {
        const xmlError* error = xmlCtxtGetLastError(context.get());
        throw std::runtime_error(
            partName + " is not well-formed XML" +
            (error && error->message ? std::string(": ") + error->message : std::string()));
    }
    return document;
}

bool named(const xmlNode* node, const char* name) {
    return node->type == XML_ELEMENT_NODE &&
           std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

std::string property(xmlNode* node, const char* name) {
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    if (value == nullptr) return {};
    std::string text(reinterpret_cast<const char*>(value));
    xmlFree(value);
    return text;
}

std::string content(xmlNode* node) {
    xmlChar* value = xmlNodeGetContent(node);
    if (value == nullptr) return {};
    std::string text(reinterpret_cast<const char*>(value));
    xmlFree(value);
    return text;
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

void addRun(xmlNode* t, SheetCell& cell) {
    const std::string run = content(t);
    if (!run.empty() && (isSpace(run.front()) || isSpace(run.back()))) {
        xmlChar* space =
            xmlGetNsProp(t, reinterpret_cast<const xmlChar*>("space"), XML_XML_NAMESPACE);
        const bool preserved =
            space != nullptr && std::strcmp(reinterpret_cast<const char*>(space), "preserve") == 0;
        xmlFree(space);
        if (!preserved) cell.spaceKept = false;
    }
    cell.value += run;
}

// A string item (<si> or <is>): its plain text or its rich runs; phonetic runs are not text.
SheetCell stringItem(xmlNode* item) {
    SheetCell cell;
    cell.kind = SheetCell::Kind::Text;
    for (xmlNode* child = item->children; child != nullptr; child = child->next) {
        if (named(child, "t")) {
            addRun(child, cell);
        } else if (named(child, "r")) {
            for (xmlNode* t = child->children; t != nullptr; t = t->next) {
                if (named(t, "t")) addRun(t, cell);
            }
        }
    }
    return cell;
}

xmlNode* child(xmlNode* parent, const char* name) {
    for (xmlNode* node = parent->children; node != nullptr; node = node->next) {
        if (named(node, name)) return node;
    }
    return nullptr;
}

}  // namespace

void checkWellFormed(std::string_view xml, const std::string& partName) { parse(xml, partName); }

std::vector<SheetCell> readSharedStrings(std::string_view xml) {
    std::vector<SheetCell> strings;
    if (xml.empty()) return strings;
    const Document document = parse(xml, "xl/sharedStrings.xml");
    for (xmlNode* si = xmlDocGetRootElement(document.get())->children; si != nullptr;
         si = si->next) {
        if (named(si, "si")) strings.push_back(stringItem(si));
    }
    return strings;
}

std::map<std::string, SheetCell> readSheetCells(std::string_view xml,
                                                const std::vector<SheetCell>& sharedStrings) {
    const Document document = parse(xml, "worksheet");
    xmlNode* sheetData = child(xmlDocGetRootElement(document.get()), "sheetData");
    if (sheetData == nullptr) throw std::runtime_error("worksheet without sheetData");

    std::map<std::string, SheetCell> cells;
    for (xmlNode* row = sheetData->children; row != nullptr; row = row->next) {
        if (!named(row, "row")) continue;
        for (xmlNode* c = row->children; c != nullptr; c = c->next) {
            if (!named(c, "c")) continue;
            const std::string reference = property(c, "r");
            const std::string type = property(c, "t");
            SheetCell cell;
            if (type == "inlineStr") {
                if (xmlNode* is = child(c, "is")) cell = stringItem(is);
            } else if (type == "s") {
                xmlNode* v = child(c, "v");
                const std::string index = v != nullptr ? content(v) : std::string();
                char* end = nullptr;
                const unsigned long at = std::strtoul(index.c_str(), &end, 10);
                if (index.empty() || *end != '\0' || at >= sharedStrings.size()) {
                    throw std::runtime_error(reference + ": bad shared-string index");
                }
                cell = sharedStrings[at];
            } else if (type.empty() || type == "n") {
                if (xmlNode* v = child(c, "v")) {
                    cell.kind = SheetCell::Kind::Number;
                    cell.value = content(v);
                }
            } else {
                cell.value = type;
            }
            if (!cells.emplace(reference, cell).second) {
                throw std::runtime_error(reference + " appears twice");
            }
        }
    }
    return cells;
}

}  // namespace verdaxo::fuzz
